#pragma once
// A trigger of a loop on the road. A loop's way in and way out cross in the cart's plane, so
// its two halves lie on two physics layers: the cart rides the first half on a layer that
// passes through the second, and the other way round. Each switch puts the whole cart (the
// object tagged "TC" and everything below it) on its layer when the cart enters it: the loop's
// entry on kCartInLoop, its top on kCartLeavingLoop, its exit back on the default layer. The
// collision matrix for these layers is set when a switch wakes.
#include "platform/core/Component.h"

namespace velvane::ride {

class LoopLayerSwitch : public vv::Behaviour<LoopLayerSwitch> {
public:
    // The layers of the loop's two halves, and the cart's while it rides each of them.
    static constexpr int kLoopFirstHalf = 8;
    static constexpr int kLoopSecondHalf = 9;
    static constexpr int kCartInLoop = 10;      // meets the first half, passes the second
    static constexpr int kCartLeavingLoop = 11; // meets the second half, passes the first

    int cartLayer = 0;

    void awake() override;
    void onTriggerEnter(vv::Collider& other) override;
};

} // namespace velvane::ride
