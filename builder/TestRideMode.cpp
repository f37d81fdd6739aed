/*
 * Switches the scene between building and riding by enabling one side's screen, camera and
 * controls and disabling the other's. m_riding and m_stilled carry the state between the two: the
 * first TestRide disables the snappables and remembers them, and enterBuilding enables the
 * remembered ones again. Unset references other than bm are skipped, and without bm no ride
 * starts.
 */
#include "builder/TestRideMode.h"

#include "builder/BuilderManager.h"
#include "builder/CameraMove.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "ride/DravoController.h"
#include "snapping/InGameSnappable.h"

namespace velvane::builder {

void TestRideMode::start() { enterBuilding(false); }

void TestRideMode::hidePopups() {
    for (const auto& popup : popups)
        if (popup) popup->setActive(false);
}

void TestRideMode::TestRide() {
    if (!bm) return;
    hidePopups();
    // A retry arrives with m_riding already true, so the snappables are not collected a second
    // time; the rest of the method just runs again.
    if (!m_riding) {
        for (snapping::InGameSnappable* snappable : engine().findObjectsOfType<snapping::InGameSnappable>()) {
            snappable->setEnabled(false);
            m_stilled.emplace_back(snappable);
        }
    }
    m_riding = true;
    if (pan) pan->setEnabled(false);
    if (builderCanvas) builderCanvas->setActive(false);
    if (builderCamera) builderCamera->setEnabled(false);
    if (rideCamera) rideCamera->setActive(true);
    if (cart) {
        cart->setEnabled(true);
        // Undoes the kinematic hold that building puts on the body, without which physics would
        // not move the cart.
        if (vv::Rigidbody* body = cart->gameObject().getComponent<vv::Rigidbody>()) body->setIsKinematic(false);
    }
    bm->Respawn();
}

void TestRideMode::Retry() { TestRide(); }

void TestRideMode::Building() { enterBuilding(true); }

void TestRideMode::enterBuilding(bool respawn) {
    hidePopups();
    m_riding = false;
    // Empty on the first entry from start, so nothing is enabled then. A remembered piece may be
    // gone by now, hence the test.
    for (const auto& snappable : m_stilled)
        if (snappable) snappable->setEnabled(true);
    // Emptied so that the next ride collects the pieces present at that time.
    m_stilled.clear();
    if (bm) {
        if (respawn) bm->Respawn();
        if (bm->GameCanvas) bm->GameCanvas->setActive(false);
    }
    if (cart) {
        cart->BrakeFunc();
        cart->setEnabled(false);
        // Standing still at the start while the track is built: no ride, no fall.
        if (vv::Rigidbody* body = cart->gameObject().getComponent<vv::Rigidbody>()) body->setIsKinematic(true);
    }
    if (rideCamera) rideCamera->setActive(false);
    if (builderCamera) builderCamera->setEnabled(true);
    if (pan) pan->setEnabled(true);
    if (builderCanvas) builderCanvas->setActive(true);
}

} // namespace velvane::builder
