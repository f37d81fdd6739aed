/*
 * Lets the current weather fall in a 3D scene's own world. buildTrackWeather takes the same
 * weather as the backdrop, adapts its particle effects to the track and gives them to a new
 * controller. TrackWeatherView then points that controller at the first active camera in its list.
 */
#include "content/scenery/TrackWeather.h"

#include <optional>

#include "content/scenery/Weathers.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "scenery/WeatherController.h"
#include "scenery/WeatherSpawner.h"

namespace velvane::content::scenery {
namespace {

constexpr float kViewScale = 2.5f;

} // namespace

void TrackWeatherView::lateUpdate() {
    if (!weather) return;
    for (const auto& v : views)
        if (v && v->isActiveAndEnabled()) {
            weather->myCamera = v;
            // With no active view the loop ends without a change, and the weather keeps its last
            // camera.
            return;
        }
}

velvane::scenery::WeatherController* buildTrackWeather(vv::Scene& scene, std::initializer_list<vv::Camera*> views,
                                                       int trackLayers) {
    std::optional<Weather> chosen = weatherNamed(backdropWeather());
    if (!chosen || chosen->effects.empty()) return nullptr;
    vv::GameObject& o = scene.createObject("Track Weather");
    auto& w = o.addComponent<velvane::scenery::WeatherController>();
    auto& view = o.addComponent<TrackWeatherView>();
    view.weather = w;
    for (vv::Camera* v : views)
        if (v) view.views.emplace_back(*v);
    // Gives the controller a camera at once, without waiting for the first frame.
    view.lateUpdate();
    for (velvane::scenery::WeatherParticleEffect& e : chosen->effects) {
        // Replaces the backdrop's layer, which the effects carry from landAndSplash.
        e.collisionLayers = trackLayers;
        e.particleCollisionForce = 0;
        // The view at the track spans about kViewScale times the backdrop's: drops live long
        // enough to fall from its top to the track, and stay as thick on screen.
        e.particleLifetime *= 2;
        // Rain of 0.025 to 0.04 metres becomes 0.0625 to 0.1.
        e.particleMinMaxSize = e.particleMinMaxSize * kViewScale;
        e.splashSize *= kViewScale;
        e.splashShapeSize *= kViewScale;
    }
    w.weatherParticleEffects = std::move(chosen->effects);
    w.ChangeWind(chosen->windOn, chosen->wind.x, chosen->wind.y, false);
    o.addComponent<velvane::scenery::WeatherSpawner>().controller = w;
    return &w;
}

} // namespace velvane::content::scenery
