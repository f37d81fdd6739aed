/*
 * Turns a jump's five numbers into a road profile and reads the hole's edges back from that same
 * profile, so the two cannot drift apart.
 */
#include "content/track/JumpShape.h"

namespace velvane::content::track {
namespace {

// The hole lies between the last point of the first run and the first point of the last; negating
// x turns positions along −x into distances.
JumpHole holeOf(const JumpShape& shape) {
    const RoadProfile profile = jumpProfile(shape);
    return {-profile.runs().front().back().position.x, -profile.runs().back().front().position.x};
}

} // namespace

RoadProfile jumpProfile(const JumpShape& shape) {
    // Added going down and taken back at the end: for kGapJump the landing goes from −12 to −22
    // degrees, then the last arc turns it 22 back to level.
    constexpr float steepening = 10;
    return RoadProfile()
        .straight(3)
        .arc(shape.kickDegrees, 20)
        .gap(shape.gapMetres, -shape.dropMetres, -shape.landingDegrees)
        .straight(2)
        .arc(-steepening, 60)
        .straight(shape.landingMetres)
        .arc(shape.landingDegrees + steepening, 50)
        .straight(3);
}

std::optional<JumpHole> jumpHole(std::string_view moduleName) {
    static const JumpHole gap = holeOf(kGapJump), chasm = holeOf(kChasmJump);
    if (moduleName == "gap") return gap;
    if (moduleName == "chasm") return chasm;
    return std::nullopt;
}

} // namespace velvane::content::track
