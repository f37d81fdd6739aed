#include "content/track/RoadRecipes.h"

#include "content/Assets.h"
#include "content/track/RoadAssembly.h"

namespace velvane::content::track {
namespace {

// Reads like the road: pieces in order, with the shapes that take several modules.
class Recipe {
public:
    Recipe& operator()(const char* name, int times = 1) {
        for (int i = 0; i < times; ++i) m_names.emplace_back(name);
        return *this;
    }
    // Up a slope of `straights` straights and level again (a crest).
    Recipe& climb(int straights) { return (*this)("rampUp")("straight", straights)("rampDown"); }
    // Down a slope of `straights` straights and level again (a valley floor).
    Recipe& dive(int straights) { return (*this)("rampDown")("straight", straights)("rampUp"); }
    // Coins one short piece apart.
    Recipe& coins(int count) {
        for (int i = 0; i < count; ++i) (*this)("Coin")("flatShort");
        return *this;
    }
    std::vector<std::string> names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

} // namespace

// Every jump and descent takes the road down by 12 to 19 m; the climbs after them win the
// height back (about 3.4 m plus 2.6 m a straight) while the landing's speed lasts, so that
// the road stays well above the height where a ride counts as a fall. A power cell lies
// before each trap: waiting for a hammer or a pusher must never leave the cart with an empty
// bar at a standstill, which ends the ride.
std::vector<std::string> roadRecipe(int roadNumber) {
    Recipe r;
    switch (roadNumber) {
    case 1: // flat and gentle: coins, bumps, one small hill
        r("straight").coins(2)("straight")("bump").coins(1)("straight")("Power")("straight").climb(1);
        r.coins(2)("straight")("bump").dive(1).coins(2)("straight")("finish");
        break;
    case 2: // hills and dips
        r("straight").coins(1).climb(1).coins(1)("straight")("bump")("Power")("straight").dive(1);
        r.coins(2)("straight").climb(2)("straight")("bump").coins(2)("straight").dive(1)("straight")("finish");
        break;
    case 3: // the first jump, with a boost before it
        r("straight").coins(2)("boost")("straight")("gap").coins(1)("straight").climb(3)("bump")("Power");
        r("straight").coins(2)("straight").dive(1)("bump").coins(1)("straight", 2)("finish");
        break;
    case 4: // a long descent, crates, a second jump
        r("straight")("Power")("straight").climb(3).coins(1)("descent").coins(2)("straight")("crates");
        r.climb(3)("straight")("gap").coins(1).climb(3)("bump").coins(2)("straight")("finish");
        break;
    case 5: // a rock to clear and a zone that sets the speed
        r("straight").coins(1)("boost")("straight")("rock").climb(3).coins(2)("throwback")("straight");
        r("gap")("Power").climb(4)("bump").coins(2)("straight")("descent")("straight")("finish");
        break;
    case 6: // the pusher and a wide chasm
        r("straight").coins(1)("Power")("straight")("pusher")("straight")("bump").climb(2)("straight");
        r("chasm").coins(2).climb(4)("crates")("straight")("rock")("Power").climb(3).coins(1)("straight");
        r("gap")("straight")("bump").coins(1)("straight")("finish");
        break;
    case 7: // the hammer
        r("straight").coins(1)("boost")("straight")("Power")("hammer")("straight")("gap").climb(4);
        r("straight")("descent").climb(3)("chasm").coins(2).climb(4)("Power")("pusher")("straight")("bump");
        r.coins(1)("straight")("rock").climb(2).coins(1)("straight")("finish");
        break;
    case 8: // both traps, three jumps
        r("straight")("Power")("straight")("rock").climb(3).coins(1)("straight")("chasm").climb(4);
        r("throwback")("straight")("Power")("hammer")("straight").coins(2)("Power")("pusher")("straight");
        r("descent").climb(3)("gap").climb(3)("Power")("bump")("straight")("crates")("straight")("gap");
        r.climb(2).coins(2)("straight")("finish");
        break;
    case 9: // two chasms and two hammers
        r("straight").coins(1)("boost")("straight")("chasm").climb(4)("Power")("hammer")("straight");
        r("descent").climb(3)("rock").climb(3)("Power")("pusher")("straight").coins(2)("gap").climb(4);
        r("Power")("crates")("straight")("chasm").climb(4)("bump").coins(1)("Power")("straight");
        r("hammer")("straight")("descent").climb(2).coins(2)("straight")("finish");
        break;
    case 10: // long: every jump, both traps twice, two descents
        r("straight")("Power")("boost")("straight")("chasm").climb(4)("Power")("hammer")("straight");
        r("descent").climb(3)("gap").climb(3).coins(2)("Power")("pusher")("straight")("rock").climb(3);
        r("Power")("throwback")("straight")("chasm").climb(4)("Power")("hammer")("straight");
        r("descent").climb(3)("rock").climb(3).coins(2)("Power")("pusher")("straight")("bump");
        r("straight")("gap").climb(2).coins(2)("bump")("straight")("finish");
        break;
    default:
        break;
    }
    return r.names();
}

builder::levelfile::CustomLevel builtInLevel(vv::Engine& engine, int roadNumber) {
    builder::levelfile::CustomLevel level = assembleChain(engine, roadRecipe(roadNumber));
    level.Date = kBuiltInLevelDate;
    return level;
}

std::filesystem::path levelFile(int roadNumber) {
    return content::assetPath("levels/level" + std::to_string(roadNumber) + ".json");
}

} // namespace velvane::content::track
