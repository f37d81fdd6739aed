/*
 * Looks up the object tagged TC once at start, then gives either effect to that object rather than
 * to the collider that entered; only a boost zone destroys itself.
 */
#include "ride/BoostArea.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "ride/DravoController.h"

namespace velvane::ride {

void BoostArea::start() { TC = engine().findWithTag("TC"); }

void BoostArea::onTriggerEnter(vv::Collider&) {
    if (!TC) return;
    if (!debust) {
        if (DravoController* controller = TC->getComponent<DravoController>()) controller->power += 50;
        engine().destroy(gameObject());
        return;
    }
    if (vv::Rigidbody* body = TC->getComponent<vv::Rigidbody>()) body->setVelocity({-10, 0, 0});
}

} // namespace velvane::ride
