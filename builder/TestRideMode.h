#pragma once
// The builder scene's two modes. Building: the builder's screen and camera, modules draggable,
// the camera pans, the cart takes no touches and stands at its start. Test ride: the cart is
// respawned with the test-ride levels, the ride's screen and camera take over, and touches go
// to the cart only (no drags, no pan). Retry closes the popup and rides again; Menu returns
// to building. Main thread, from the screen's buttons.
#include <vector>

#include "platform/core/Component.h"

namespace velvane::ride {
class DravoController;
}
namespace velvane::snapping {
class InGameSnappable;
}

namespace velvane::builder {

class BuilderManager;
class CameraMove;

class TestRideMode : public vv::Behaviour<TestRideMode> {
public:
    vv::Ref<BuilderManager> bm;
    vv::Ref<vv::GameObject> builderCanvas;
    vv::Ref<vv::Component> builderCamera; // the builder's camera component
    vv::Ref<CameraMove> pan;
    vv::Ref<vv::GameObject> rideCamera;
    vv::Ref<ride::DravoController> cart;
    std::vector<vv::Ref<vv::GameObject>> popups; // hidden when a ride starts or ends

    void start() override;

    void TestRide();
    void Retry();
    void Building();

private:
    void hidePopups();
    // The cart goes back to its start only once the builder has noted where that is.
    void enterBuilding(bool respawn);

    bool m_riding = false;
    std::vector<vv::Ref<snapping::InGameSnappable>> m_stilled;
};

} // namespace velvane::builder
