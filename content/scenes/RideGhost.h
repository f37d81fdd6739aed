#pragma once
// The ghost of the road's best ride in the ride scene: a translucent copy of the cart and its
// rider ("Ghost", drawn only, nothing to collide with), the time against it on the win popup
// ("Canvas/PopupWin/GhostGap") and the ride manager's ghost recorder and player (see
// ride/ghost/GhostRide.h). Called by buildRideScene.
namespace vv {
class Scene;
}

namespace velvane::content::scenes {

struct RideScene;

void addRideGhost(vv::Scene& scene, RideScene& ride);

} // namespace velvane::content::scenes
