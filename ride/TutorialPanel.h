#pragma once
// The hints over a player's first ride, on the panel's own object: shown only while "tutorial"
// reads 0, and showing it stores 1, so it appears once. It draws only (nothing on it catches
// the pointer) and leaves time alone, so the ride goes on under it; HideAfter on the same
// object takes it away.
#include "platform/core/Component.h"

namespace velvane::ride {

class TutorialPanel : public vv::Behaviour<TutorialPanel> {
public:
    void awake() override;
};

} // namespace velvane::ride
