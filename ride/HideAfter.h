#pragma once
// Deactivates its own object a while after it was activated (real seconds, so slow motion
// does not stretch it): the ride's pickup feedback text shows for a moment each time.
// While shown it grows from popScale to full size over the first fifth of the time.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace velvane::ride {

class HideAfter : public vv::Behaviour<HideAfter> {
public:
    float seconds = 1;
    float popScale = 0.6f;

    void onEnable() override;

private:
    vv::Routine showThenHide();
};

} // namespace velvane::ride
