#pragma once
// A button of the UI kit that shrinks to pressedScale while it is held and springs back when
// released, in real time (it animates with the game paused too). Everything else is Button:
// setInteractable is its interactable switch, onClick its event.
#include "platform/math/Vector.h"
#include "platform/ui/Button.h"

namespace vv {

class AnimatedButton : public Behaviour<AnimatedButton, Button> {
public:
    float pressedScale = 0.9f;
    float scaleSeconds = 0.08f; // time to go from full size to pressedScale

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    Vector3 m_baseScale = Vector3::one();
};

} // namespace vv
