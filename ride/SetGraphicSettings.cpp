/*
 * Turns one quality number into scene settings: awake only reads it, and start applies it through
 * ChangeQualityTo, which may be called again later with another level.
 */
#include "ride/SetGraphicSettings.h"

#include "common/GameLog.h"
#include "common/StoredQuality.h"
#include "platform/render/Light.h"
#include "ride/Collector.h"

namespace velvane::ride {

void SetGraphicSettings::awake() { curQualityLevel = common::storedQuality(curQualityLevel, "SetGraphicSettings"); }

void SetGraphicSettings::start() { ChangeQualityTo(curQualityLevel); }

void SetGraphicSettings::ChangeQualityTo(int level) {
    // level indexes both tables below, so nothing outside 0 to 2 may pass.
    if (level < 0 || level > 2) return;
    constexpr vv::LightShadows kShadows[] = {vv::LightShadows::None, vv::LightShadows::Hard, vv::LightShadows::Soft};
    constexpr const char* kNames[] = {"none", "hard", "soft"};
    common::gameLog(common::concat("quality ", level, ": shadows ", kNames[level], ", pickup particles ",
                                   level > 0 ? "on" : "off"));
    // Light and collector are handled apart, so a missing one is logged and the other still gets
    // its setting.
    if (dirLight)
        dirLight->shadows = kShadows[level];
    else
        common::gameWarning("SetGraphicSettings: no directional light");
    if (collector)
        collector->ParticlesAllowed = level > 0;
    else
        common::gameWarning("SetGraphicSettings: no pickup collector");
}

} // namespace velvane::ride
