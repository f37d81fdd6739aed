#pragma once
// The backdrop's weathers as records: "clear", "rain", "snow" and "storm" (heavy rain, a strong
// wind, lightning), each its elements with their wind and lightning, the weather of the run
// (--weather) that every backdrop takes, and without one the weather of the local day.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "scenery/WeatherParticleEffect.h"

namespace vv {
class Engine;
class GameObject;
} // namespace vv

namespace velvane::content::scenery {

struct Weather {
    std::string name;
    std::vector<velvane::scenery::WeatherParticleEffect> effects;
    bool windOn = false;
    vv::Vector2 wind; // metres per second squared
    bool lightningOn = false;
    float lightningFrequency = 0; // flashes per second
    vv::Color overcast = vv::Color::white(); // the sky's tint under it
    float rainVolume = 0;                     // of its rain loop, 0..1; 0 for none
};

// clear, rain, snow, storm.
const std::vector<std::string>& weatherNames();
// The weather of that name, or nothing.
std::optional<Weather> weatherNamed(const std::string& name);

// The weather every backdrop of this run shows; empty (the day's weather) until set.
void setRunWeather(std::string name);
// The same for every player on one local date: snow only from December to February, rain or a
// storm on some days of the other months, clear on the rest.
std::string weatherOfTheDay(const vv::DateTime& date);
// The run's weather, or the day's at vv::clock::now() without one.
std::string backdropWeather();

// The lightning's template (a bolt, and a second system that collides), made once an engine.
vv::GameObject& lightningTemplate(vv::Engine& engine);

} // namespace velvane::content::scenery
