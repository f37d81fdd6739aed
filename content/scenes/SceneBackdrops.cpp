#include "content/scenes/SceneBackdrops.h"

#include "builder/SmallComponents.h"
#include "content/scenery/Backdrop.h"
#include "content/scenery/BackdropView.h"
#include "content/scenery/TrackWeather.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "ride/LoopLayerSwitch.h"

namespace velvane::content::scenes {

vv::Camera& addDriftingCamera(vv::Scene& scene) {
    vv::GameObject& eye = scene.createObject("Main Camera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0, 0, -10});
    auto& camera = eye.addComponent<vv::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.clearFlags = vv::CameraClear::SolidColor;
    camera.backgroundColor = vv::Color::black();
    // Metres a frame: the hills pass slowly by.
    eye.addComponent<builder::CameraMover>().cameraDirectionAndMagnitude = {0.01f, 0};
    return camera;
}

void addMenuBackdrop(vv::Scene& scene) { scenery::buildBackdrop(scene, &addDriftingCamera(scene)); }

void addBuilderBackdrop(vv::Scene& scene, vv::Camera& builderCamera, vv::Camera* rideCamera) {
    scenery::buildBackdropBehind(scene, {&builderCamera, rideCamera});
    // The road and both halves of its loops; the cart leaves the road's layer only in a loop.
    using ride::LoopLayerSwitch;
    scenery::buildTrackWeather(scene, {&builderCamera, rideCamera},
                               1 | 1 << LoopLayerSwitch::kLoopFirstHalf | 1 << LoopLayerSwitch::kLoopSecondHalf);
}

} // namespace velvane::content::scenes
