/*
 * Turns a level's module list into the numbers a menu needs to draw it. Road pieces are sorted
 * along −x and their origins joined by straight lines, which profileOf samples once at the middle
 * of each column. Marks come from a second pass over the whole list, pickups included, measured
 * against the same start and length so that they line up with the columns.
 */
#include "content/track/SideProfile.h"

#include <algorithm>
#include <string_view>

#include "content/track/JumpShape.h"
#include "content/track/RoadRecipes.h"

namespace velvane::content::track {
namespace {

using Module = common::CustomLevel::Module;
using Mark = SideProfile::Mark;

bool isGap(std::string_view name) { return jumpHole(name).has_value(); }

std::optional<Mark> markOf(std::string_view name) {
    if (isGap(name)) return Mark::Jump;
    if (name == "loop") return Mark::Loop;
    if (name == "hammer" || name == "pendulumRow" || name == "pusher" || name == "throwback" || name == "rock" ||
        name == "crates")
        return Mark::Trap;
    if (name == "Coin") return Mark::Coin;
    if (name == "Power") return Mark::Cell;
    return std::nullopt;
}

bool isPickup(std::string_view name) { return name == "Coin" || name == "Power"; }

} // namespace

SideProfile profileOf(const common::CustomLevel& level, int columns) {
    std::vector<const Module*> pieces;
    // Pickups are no part of the road, so their origins must not affect its length, lowest point
    // or slope.
    for (const Module& m : level.modules)
        if (!isPickup(m.name)) pieces.push_back(&m);
    SideProfile profile;
    if (pieces.empty() || columns <= 0) return profile;
    // The road runs towards −x from its first piece.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Module* a, const Module* b) { return a->pos.x > b->pos.x; });
    const float startX = pieces.front()->pos.x;
    // At least 1 m, so a level with a single piece does not divide by zero below.
    const float length = std::max(startX - pieces.back()->pos.x, 1.0f);
    float lowest = pieces.front()->pos.y;
    for (const Module* m : pieces) lowest = std::min(lowest, m->pos.y);

    const float halfColumn = length / static_cast<float>(columns) / 2;
    size_t piece = 0;
    for (int c = 0; c < columns; ++c) {
        // The middle of the column: on a 100 m road in 10 columns, column 0 samples 5 m from the
        // start and column 9 samples 95 m. As x only falls, the piece cursor never has to go back.
        const float x = startX - length * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
        while (piece + 1 < pieces.size() && pieces[piece + 1]->pos.x >= x) ++piece;
        const Module& here = *pieces[piece];
        // A column that touches the hole shows it, however narrow the hole against the column.
        const float in = here.pos.x - x;
        // With a hole from 4 to 6 m and a half column of 5, a column centred 1 m into the piece is
        // a gap, because its span of −4 to 6 m touches the hole.
        if (const auto hole = jumpHole(here.name); hole && in + halfColumn >= hole->from && in - halfColumn <= hole->to) {
            profile.heights.emplace_back();
            continue;
        }
        // The last piece has no successor and is paired with itself, which gives a span of 0 and a
        // level end.
        const Module& next = piece + 1 < pieces.size() ? *pieces[piece + 1] : here;
        const float span = here.pos.x - next.pos.x;
        const float t = span > 0 ? (here.pos.x - x) / span : 0;
        profile.heights.emplace_back(here.pos.y + (next.pos.y - here.pos.y) * t - lowest);
    }
    for (const Module& m : level.modules)
        if (const auto mark = markOf(m.name))
            profile.marks.push_back({*mark, std::clamp((startX - m.pos.x) / length, 0.0f, 1.0f)});
    return profile;
}

std::string roadIdeaId(int roadNumber) {
    if (roadNumber < 1 || roadNumber > kRoadCount) return {};
    return "road.idea." + std::to_string(roadNumber);
}

} // namespace velvane::content::track
