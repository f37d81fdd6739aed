#pragma once
// A test aid: rides beside the cart and, with exactly two fingers down, turns the cart by the
// angle between the two touches.
#include "platform/core/Component.h"

namespace vv {
class Rigidbody;
}

namespace velvane::ride {

class TestFlyControlling : public vv::Behaviour<TestFlyControlling> {
public:
    vv::Ref<vv::GameObject> dravo;
    float offset = 5;
    vv::Ref<vv::Rigidbody> rb;
    float speed = 1;

    void update() override;
};

} // namespace velvane::ride
