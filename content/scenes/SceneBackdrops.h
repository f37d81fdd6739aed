#pragma once
// The painted backdrop in the game's screens. The menu's is seen through its own orthographic
// camera, which drifts slowly sideways; the builder's stands behind its perspective cameras and
// follows whichever is showing, through pan and test ride; its rain and snow also fall in the
// builder's own world and splash on the track. Both are built with the scene.
namespace vv {
class Camera;
class Scene;
} // namespace vv

namespace velvane::content::scenes {

// The main camera of a 2D backdrop screen: orthographic, 5 m half-height, drifting sideways.
vv::Camera& addDriftingCamera(vv::Scene& scene);
void addMenuBackdrop(vv::Scene& scene);
void addBuilderBackdrop(vv::Scene& scene, vv::Camera& builderCamera, vv::Camera* rideCamera);

} // namespace velvane::content::scenes
