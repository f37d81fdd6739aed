/*
 * Launches a routine at the start that waits a frame and then looks at the controller; without one
 * it builds nothing.
 */
#include "scenery/WeatherSpawner.h"

#include "scenery/WeatherController.h"

namespace velvane::scenery {

void WeatherSpawner::start() { startRoutine(spawnAfterAFrame()); }

vv::Routine WeatherSpawner::spawnAfterAFrame() {
    co_await vv::nextFrame();
    if (!controller) co_return;
    for (const WeatherParticleEffect& effect : controller->weatherParticleEffects) controller->SpawnWeatherElement(effect);
}

} // namespace velvane::scenery
