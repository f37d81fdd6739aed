/*
 * Reads the hour once into a flag that picks the skybox and sets clouds and stars to opposite
 * states, so a later change of hour has no effect.
 */
#include "scenery/TimeSkybox.h"

#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSettings.h"

namespace velvane::scenery {

bool isDayHour(int hour) { return hour > 5 && hour < 18; }

void TimeSkybox::start() {
    const bool day = isDayHour(vv::clock::now().hour);
    if (const auto& sky = day ? SkyboxDay : SkyboxNight) vv::RenderSettings::skybox = sky;
    for (const vv::Ref<vv::GameObject>& o : clouds)
        if (o) o->setActive(day);
    for (const vv::Ref<vv::GameObject>& o : stars)
        if (o) o->setActive(!day);
}

} // namespace velvane::scenery
