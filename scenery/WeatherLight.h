#pragma once
// The weather's light on the sky: the sky sprite is tinted overcast (grey under rain) and
// lit up while a lightning bolt is alive. Runs in lateUpdate, after the weather stepped.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace velvane::scenery {

class TimeandSky;
class WeatherController;

class WeatherLight : public vv::Behaviour<WeatherLight> {
public:
    vv::Ref<TimeandSky> sky;
    vv::Ref<WeatherController> weather;
    vv::Color overcast = vv::Color::white();
    vv::Color flash = vv::Color::white();

    void lateUpdate() override;
};

} // namespace velvane::scenery
