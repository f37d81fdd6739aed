#pragma once
// Builds a WeatherController's weatherParticleEffects through SpawnWeatherElement one frame
// after the start, once the controller has made its wind object: an element that feels the
// wind then finds it, and the warning of a missing wind object means a real miss.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace velvane::scenery {

class WeatherController;

class WeatherSpawner : public vv::Behaviour<WeatherSpawner> {
public:
    vv::Ref<WeatherController> controller;

    void start() override;

private:
    vv::Routine spawnAfterAFrame();
};

} // namespace velvane::scenery
