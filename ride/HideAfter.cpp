/*
 * Each activation starts a routine that sets the scale every frame from the time passed on the
 * real clock, then restores full scale and deactivates the object.
 */
#include "ride/HideAfter.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace velvane::ride {

void HideAfter::onEnable() { startRoutine(showThenHide()); }

vv::Routine HideAfter::showThenHide() {
    const double shownAt = engine().time().realtimeSinceStartup;
    const float grow = seconds * 0.2f;
    for (;;) {
        const float age = static_cast<float>(engine().time().realtimeSinceStartup - shownAt);
        if (age >= seconds) break;
        // With the defaults, 0.1 s in gives 0.6 + 0.4 × 0.5 = 0.8.
        const float s = grow > 0 ? popScale + (1 - popScale) * std::min(1.0f, age / grow) : 1.0f;
        transform().setLocalScale({s, s, 1});
        co_await vv::nextFrame();
    }
    transform().setLocalScale(vv::Vector3::one());
    gameObject().setActive(false);
}

} // namespace velvane::ride
