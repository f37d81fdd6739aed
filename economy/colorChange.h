#pragma once
// A pulsing colour: every frame the object's colour (a UI graphic's, else its renderer's own
// material colour and emission) is the blend of color01 and color02 at the game time folded
// into 0..1..0 (rising one second, falling the next).
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace velvane::economy {

class colorChange : public vv::Behaviour<colorChange> {
public:
    vv::Color color01 = vv::Color::white();
    vv::Color color02 = vv::Color::white();

    void update() override { changeColor(); }

    void changeColor();
};

} // namespace velvane::economy
