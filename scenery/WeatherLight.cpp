/*
 * Picks the sky sprite's colour afresh at every lateUpdate, so without a weather or a living bolt
 * it falls back to overcast.
 */
#include "scenery/WeatherLight.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"

namespace velvane::scenery {

void WeatherLight::lateUpdate() {
    if (!sky || !sky->myRenderer) return;
    sky->myRenderer->color = weather && weather->boltAlive() ? flash : overcast;
}

} // namespace velvane::scenery
