#pragma once
// A trigger zone on the track: a boost zone adds 50 to the rocket's torque once and goes; a
// throw-back zone (debust) sets the cart's velocity to 10 m/s forward along the road (−x),
// whatever it was, on every entry.
#include "platform/core/Component.h"

namespace velvane::ride {

class BoostArea : public vv::Behaviour<BoostArea> {
public:
    vv::Ref<vv::GameObject> TC;
    bool debust = false;

    void start() override;
    void onTriggerEnter(vv::Collider& other) override;
};

} // namespace velvane::ride
