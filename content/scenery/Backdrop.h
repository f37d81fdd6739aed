#pragma once
// The game's 2D backdrop in one call: the time-of-day sky with its shades from night through
// dawn, noon and dusk, a twinkling star field from 22:00 to 05:00 (30-minute fades), and three
// looping hill layers (far to near, the near one outlined) that darken with the clock. The
// sky starts at the local time of vv::clock::now() and runs in real time; --seed picks the
// hills. The weather of the run or of the day (Weathers.h) blows before the hills on "Weather". Behind an
// orthographic camera (the main one unless given); metres.
#include <array>
#include <string>

namespace vv {
class Camera;
class Scene;
} // namespace vv
namespace velvane::scenery {
class GenerateBackground;
class TimeandSky;
class WeatherController;
} // namespace velvane::scenery

namespace velvane::content::scenery {

// The layer of the backdrop's colliders (rain and lightning collide with this alone, never with
// a scene's own things), and in a 3D scene of all its objects (BackdropView.h). Clear of the
// layers a cart takes in a loop: on those the backdrop camera would draw the cart, not the ride's.
inline constexpr int kBackdropLayer = 20;

struct Backdrop {
    velvane::scenery::TimeandSky* sky = nullptr;
    std::array<velvane::scenery::GenerateBackground*, 3> hills{}; // far, middle, near
    velvane::scenery::WeatherController* weather = nullptr;
    std::string weatherName; // the weather it shows
};

// hillsCatchRain: the front layer's crest gets a collider that rain and snow splash on; off
// where the backdrop shares its space with a 3D world a cart rides in.
Backdrop buildBackdrop(vv::Scene& scene, vv::Camera* camera = nullptr, bool hillsCatchRain = true);

} // namespace velvane::content::scenery
