#include "scenery/WeatherLight.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"

namespace velvane::scenery {

void WeatherLight::lateUpdate() {
    if (!sky || !sky->myRenderer) return;
    bool bolt = false;
    if (weather && weather->myLightening.currentLightening)
        if (const auto* p = weather->myLightening.currentLightening->getComponent<vv::ParticleSystem>())
            bolt = p->particleCount() > 0;
    sky->myRenderer->color = bolt ? flash : overcast;
}

} // namespace velvane::scenery
