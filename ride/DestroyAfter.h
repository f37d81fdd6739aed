#pragma once
// Destroys its own object some seconds (scaled) after it starts: a pickup's spent effect.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace velvane::ride {

class DestroyAfter : public vv::Behaviour<DestroyAfter> {
public:
    float seconds = 2;

    void start() override;

private:
    vv::Routine countdown();
};

} // namespace velvane::ride
