#pragma once
// The kit's two jumps, "gap" and "chasm": a kicker, a real gap, and a long landing that steepens
// as it goes. The same numbers build the modules and tell the level menu's side profile where
// the road breaks off. Degrees and metres; a module's road runs along its −x from its origin.
#include <optional>
#include <string_view>

#include "content/track/RoadProfile.h"

namespace velvane::content::track {

struct JumpShape {
    float kickDegrees, gapMetres, dropMetres, landingDegrees, landingMetres;
};

inline constexpr JumpShape kGapJump{10, 4, 0.6f, 12, 22};
inline constexpr JumpShape kChasmJump{14, 7, 1.0f, 14, 26};

// The road line: 3 m straight and the kicker's arc, the gap, then the landing, so that a cart
// flying off the lip at anything from about 10 to 18 m/s comes down along it, not onto it.
RoadProfile jumpProfile(const JumpShape& shape);

// Where the road breaks off and where it starts again, metres from the module's origin.
struct JumpHole {
    float from, to;
};

// The hole of the jump module of that name; none for any other module.
std::optional<JumpHole> jumpHole(std::string_view moduleName);

} // namespace velvane::content::track
