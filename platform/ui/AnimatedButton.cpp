/*
 * Each frame the current press factor is recovered from the object's x scale relative to the scale
 * captured in awake, so no separate animation state is kept and disabling simply restores the
 * captured scale.
 */
#include "platform/ui/AnimatedButton.h"

#include "platform/core/Engine.h"

namespace vv {

void AnimatedButton::awake() {
    Button::awake();
    m_baseScale = transform().localScale();
}

void AnimatedButton::update() {
    const float target = isPressed() && isInteractive() ? pressedScale : 1.0f;
    const Vector3 now = transform().localScale();
    const float current = m_baseScale.x != 0 ? now.x / m_baseScale.x : 1.0f;
    if (current == target) return;
    // With the defaults this is (1 - 0.9) / 0.08 = 1.25 per second.
    const float rate = scaleSeconds > 0 ? (1.0f - pressedScale) / scaleSeconds : 1e9f;
    const float next = mathf::moveTowards(current, target, rate * engine().time().unscaledDeltaTime);
    transform().setLocalScale(m_baseScale * next);
}

void AnimatedButton::onDisable() {
    Button::onDisable();
    transform().setLocalScale(m_baseScale);
}

} // namespace vv
