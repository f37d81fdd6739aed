#pragma once
// A coin or a power cell on the track. Picked up once, when an object tagged "player" enters
// its trigger volume; its object is destroyed 0.1 s later.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "ride/CollectableType.h"

namespace velvane::ride {

class Collectable : public vv::Behaviour<Collectable> {
public:
    vv::Event<Collectable&> OnPickup;
    CollectableType type = CollectableType::Coin;
    bool wasPickedUp = false;

    void onTriggerEnter(vv::Collider& other) override;

private:
    vv::Routine destroyAfterPickup();
};

} // namespace velvane::ride
