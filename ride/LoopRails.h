#pragma once
// The rails of a loop on the road. From the loop's foot to its foot again the cart is held on
// the loop's line as a cart on guide wheels would be: every physics step puts it at its ride
// height over the nearest point ahead on the line, square to the road, its velocity along the
// road (gravity and its own drive still change the speed). The rails let go at the far foot,
// or where the road can no longer hold the cart against gravity (too slow over the top), and
// the cart falls. Works with ride/LoopLayerSwitch, whose layers keep the loop's crossing
// halves apart: the rails act only while the cart is on one of them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace vv {
class Rigidbody;
}

namespace velvane::ride {

class LoopRails : public vv::Behaviour<LoopRails> {
public:
    // The loop's surface line from foot to foot, in this object's x–y plane (metres).
    std::vector<vv::Vector2> line;

    void start() override;
    void fixedUpdate() override;

private:
    void release();

    vv::Ref<vv::Rigidbody> m_cart;
    bool m_holding = false;
    bool m_done = false;
    size_t m_segment = 0;
    float m_height = 0; // the cart's ride height over the surface when the rails took it
};

} // namespace velvane::ride
