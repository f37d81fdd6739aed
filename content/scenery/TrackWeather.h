#pragma once
// Rain and snow in a 3D scene's own world (the builder's): the weather of the run or of the day
// falls on the plane z = 0 before whichever of the given cameras is showing, stops on the
// colliders of trackLayers and splashes there. Looks only: the drops push nothing. A dry
// weather builds nothing. Built with the scene; metres.
#include <initializer_list>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Camera;
class Scene;
} // namespace vv
namespace velvane::scenery {
class WeatherController;
}

namespace velvane::content::scenery {

// Keeps the weather on the first of its views that is showing (the builder's, the test ride's).
class TrackWeatherView : public vv::Behaviour<TrackWeatherView> {
public:
    std::vector<vv::Ref<vv::Camera>> views;
    vv::Ref<velvane::scenery::WeatherController> weather;

    void lateUpdate() override;
};

// The weather's controller on "Track Weather", or nullptr when the weather has no elements.
velvane::scenery::WeatherController* buildTrackWeather(vv::Scene& scene, std::initializer_list<vv::Camera*> views,
                                                       int trackLayers);

} // namespace velvane::content::scenery
