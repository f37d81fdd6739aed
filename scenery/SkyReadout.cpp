/*
 * Formats a sky's clock and star alpha and writes them to the texts that are set.
 */
#include "scenery/SkyReadout.h"

#include <cmath>
#include <cstdio>

#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"
#include "scenery/TimeandSky.h"

namespace velvane::scenery {

std::string clockText(double seconds) {
    // 86399.6 rounds to 86400, which the remainder turns into 00:00 instead of 24:00.
    const long long whole = std::llround(wrapDaySeconds(seconds)) % 86400;
    char text[8];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 3600, whole / 60 % 60);
    return text;
}

std::string percentText(float share) { return std::to_string(vv::mathf::roundToInt(share * 100)) + "%"; }

void SkyReadout::lateUpdate() {
    if (!sky) return;
    if (clock) clock->text = clockText(sky->clockSeconds());
    if (stars) stars->text = percentText(sky->starsAlpha());
}

} // namespace velvane::scenery
