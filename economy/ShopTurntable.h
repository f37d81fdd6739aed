#pragma once
// The shop's live preview: while its object (the shop panel) is active it keeps `preview` (the
// camera and the dressed models, drawn into a picture the panel shows) active and turns each
// of `models` about Y at degreesPerSecond of real time. Closed, the preview costs nothing.
#include <vector>

#include "platform/core/Component.h"

namespace velvane::economy {

class ShopTurntable : public vv::Behaviour<ShopTurntable> {
public:
    vv::Ref<vv::GameObject> preview;
    std::vector<vv::Ref<vv::GameObject>> models;
    float degreesPerSecond = 40;

    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace velvane::economy
