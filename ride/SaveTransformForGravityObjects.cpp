/*
 * Chooses between a frozen and a live body. awake finds the session manager and the body and sets
 * the mode; in the builder, start then records the pose that SwitchGravity restores. Without a
 * session manager the prop starts live.
 */
#include "ride/SaveTransformForGravityObjects.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "ride/SessionManager.h"

namespace velvane::ride {

bool SaveTransformForGravityObjects::inBuilder() const { return sm && sm->BuildingLevel; }

void SaveTransformForGravityObjects::setLive(bool live) {
    if (!rg) return;
    rg->setUseGravity(live);
    rg->setIsKinematic(!live);
}

void SaveTransformForGravityObjects::awake() {
    if (vv::GameObject* manager = engine().findWithTag("sm")) sm = manager->getComponent<SessionManager>();
    rg = gameObject().getComponent<vv::Rigidbody>();
    setLive(!inBuilder());
}

void SaveTransformForGravityObjects::start() {
    if (!inBuilder()) return;
    pos = transform().position();
    rot = transform().localEulerAngles();
}

void SaveTransformForGravityObjects::SwitchGravity(bool state) {
    if (!inBuilder()) return;
    // The pose is restored whichever way the prop is switched, so it starts and ends a trial in
    // place.
    transform().setPosition(pos);
    transform().setLocalEulerAngles(rot);
    setLive(state);
}

} // namespace velvane::ride
