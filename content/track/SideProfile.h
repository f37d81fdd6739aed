#pragma once
// A road's side profile for the level menu: the height of the road in evenly spaced columns
// along it (metres above its lowest point; none over a gap or a chasm) and where along it the
// things a player meets lie (0 at the start, 1 at the finish). Taken from the level file's
// module origins, so it is the road as laid out, not as it bends in a loop. Also the id of
// the locale text that says which idea a built-in road teaches.
#include <optional>
#include <string>
#include <vector>

#include "common/CustomLevel.h"

namespace velvane::content::track {

struct SideProfile {
    enum class Mark { Jump, Loop, Trap, Coin, Cell };
    struct Marked {
        Mark mark;
        float along; // 0..1
    };
    std::vector<std::optional<float>> heights; // one a column
    std::vector<Marked> marks;
};

// Empty when the level has no road piece.
SideProfile profileOf(const common::CustomLevel& level, int columns);

// "road.idea.N" for road 1..kRoadCount; empty for any other number.
std::string roadIdeaId(int roadNumber);

} // namespace velvane::content::track
