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
        r("straight")("hammer")("straight")("descent").climb(2).coins(2)("straight")("finish");
        break;
    case 10: // long: every jump, both traps twice, two descents
        r("straight")("Power")("boost")("straight")("chasm").climb(4)("Power")("hammer")("straight");
        r("descent").climb(3)("gap").climb(3).coins(2)("Power")("pusher")("straight")("rock").climb(3);
        r("Power")("throwback")("straight")("chasm").climb(4)("Power")("hammer")("straight");
        r("descent").climb(3)("rock").climb(3).coins(2)("Power")("pusher")("straight")("bump");
        r("straight")("gap").climb(2).coins(2)("bump")("straight")("finish");
        break;
    // Page 2: one new idea a road.
    case 11: // the loop
        r("straight").coins(2)("straight")("Power")("straight").climb(3)("descent")("loop").coins(2)("straight").climb(2).coins(1);
        r("straight")("bump")("Power")("boost")("straight", 2)("loop").coins(2)("straight")("finish");
        break;
    case 12: // a row of hammers out of phase
        r("straight").coins(1)("Power")("straight")("pendulumRow")("straight").climb(2).coins(2)("Power");
        r("straight")("pendulumRow")("straight").coins(1)("bump")("straight")("finish");
        break;
    case 13: // gaps in series, the landing of one the run-up of the next
        r("straight")("Power").climb(4).coins(1)("Power")("straight")("gap")("gap").coins(1)("Power").climb(4);
        r("straight")("gap")("gap").coins(2)("straight").climb(2)("straight")("finish");
        break;
    case 14: // a throw-back zone before a jump: speed back up in time
        r("straight").coins(1)("Power")("straight")("throwback")("straight", 2)("gap").climb(3).coins(2)("Power");
        r("straight")("throwback")("straight", 2)("chasm").climb(4).coins(1)("straight")("finish");
        break;
    case 15: // boost pads timed for wide chasms
        r("straight")("Power")("boost")("straight")("chasm").climb(4).coins(2)("boost")("straight")("chasm");
        r.climb(4)("Power")("boost")("straight")("chasm").climb(4).coins(1)("straight")("finish");
        break;
    case 16: // stamina economy: long climbs that only the cells make possible
        r("straight")("Power").climb(2).coins(1)("Power")("rampUp")("straight", 3)("Power")("straight", 3)("rampDown");
        r.coins(2)("straight")("rampUp")("straight", 3)("Power")("straight", 3)("Power")("straight", 2)("rampDown");
        r("straight").coins(2)("descent")("straight")("finish");
        break;
    case 17: // loops after jumps
        r("straight")("Power")("boost")("straight")("gap")("boost")("straight")("loop").climb(4).coins(2)("Power");
        r("straight")("chasm")("boost")("straight")("loop").climb(4).coins(1)("straight")("finish");
        break;
    case 18: // hammer rows and the pusher
        r("straight").coins(1)("Power")("straight")("pendulumRow")("straight")("Power")("pusher")("straight");
        r.climb(2).coins(2)("Power")("straight")("pendulumRow")("Power")("hammer")("straight").coins(1)("finish");
        break;
    case 19: // chasms in series and rocks
        r("straight")("Power").climb(5)("Power")("boost")("straight")("chasm")("chasm").coins(2)("Power").climb(5);
        r("rock")("rock").coins(1)("Power").climb(4)("straight")("finish");
        break;
    case 20: // climbs that the cells pay for, then loops
        r("straight")("Power")("rampUp")("straight", 3)("Power")("straight", 3)("rampDown").coins(2)("straight");
        r("descent")("straight")("loop").coins(1)("rampUp")("straight", 4)("Power")("straight", 3)("rampDown");
        r.coins(2)("straight")("descent")("straight")("loop")("straight")("finish");
        break;
    // Page 3: the ideas together.
    case 21: // loops and gap series, a hammer row between
        r("straight")("Power").climb(4)("straight")("gap")("gap")("boost")("straight")("loop").coins(2)("Power").climb(4);
        r("straight")("Power")("pendulumRow")("straight")("gap")("boost")("straight")("loop").climb(2).coins(2);
        r("straight")("finish");
        break;
    case 22: // hammer rows behind throw-back zones
        r("straight").coins(1)("Power")("straight")("throwback")("straight")("pendulumRow")("straight").climb(2);
        r.coins(2)("Power")("throwback")("straight")("pendulumRow")("straight")("gap").climb(3).coins(1);
        r("straight")("finish");
        break;
    case 23: // long climbs between chasms, a hammer row on the crest
        r("straight")("Power")("boost")("straight")("chasm")("rampUp")("straight", 4)("Power")("straight", 3);
        r("rampDown").coins(2)("Power")("pendulumRow")("straight")("chasm")("rampUp")("straight", 4)("Power");
        r("straight", 3)("rampDown")("straight")("descent")("straight")("finish");
        break;
    case 24: // a loop straight after each hammer row
        r("straight")("Power")("straight")("pendulumRow")("boost")("straight", 2)("loop").coins(2)("Power")("straight");
        r("pendulumRow")("boost")("straight", 2)("loop")("Power").climb(2).coins(2)("straight")("hammer")("straight")("finish");
        break;
    case 25: // throw-back zones, gap series and a hammer row
        r("straight")("Power").climb(4)("straight")("throwback")("straight", 2)("gap")("gap").coins(2)("Power");
        r.climb(4)("throwback")("straight", 2)("chasm")("gap").coins(1)("Power").climb(5)("Power")("pendulumRow");
        r("straight")("finish");
        break;
    case 26: // both traps, hammer rows and a loop on a tight bar
        r("straight")("Power")("straight")("pusher")("straight")("pendulumRow")("Power")("boost")("straight", 2)("loop");
        r.climb(3).coins(2)("Power")("hammer")("pendulumRow")("Power")("straight")("pusher")("straight").coins(2);
        r("Power")("rampUp")("straight", 2)("Power")("straight", 2)("rampDown")("straight")("finish");
        break;
    case 27: // boosts timed into chasm series, rocks and a hammer row between
        r("straight")("Power").climb(5)("boost")("straight")("chasm")("chasm")("Power").climb(5)("rock");
        r("rock")("Power").climb(4)("Power")("pendulumRow")("boost")("straight")("chasm").climb(3)("gap").coins(2);
        r("Power").climb(4)("straight")("finish");
        break;
    case 28: // loops in pairs, hammer rows after them
        r("straight")("Power")("boost")("straight", 2)("loop")("boost")("straight")("loop").coins(2)("Power");
        r("straight")("pendulumRow")("Power").climb(3);
        r("straight")("gap")("boost")("straight")("loop")("boost")("straight")("loop").climb(3).coins(2)("Power");
        r("straight")("pendulumRow")("straight")("finish");
        break;
    case 29: // everything but the finale's length
        r("straight")("Power")("throwback")("straight", 2)("chasm")("boost")("straight")("loop").climb(4)("Power");
        r("pendulumRow")("straight")("gap")("gap").coins(2)("Power").climb(5)("Power")("pusher")("straight");
        r("Power")("rampUp")("straight", 3)("Power")("straight", 3)("rampDown")("boost")("straight")("loop")("straight")("finish");
        break;
    case 30: // the finale: every idea, twice where it counts
        r("straight")("Power")("boost")("straight")("chasm")("boost")("straight")("loop").climb(4)("Power");
        r("pendulumRow")("straight")("throwback")("straight", 2)("gap")("gap").coins(2)("Power").climb(5);
        r("Power")("rampUp")("straight", 3)("Power")("straight", 3)("rampDown")("boost")("straight")("loop")("boost")("straight")("loop");
        r.climb(3).coins(2)("Power")("hammer")("pendulumRow")("Power")("straight")("throwback")("straight")("Power");
        r.climb(4)("boost")("straight")("chasm")("gap").coins(2)("Power").climb(4)("boost")("straight", 2)("loop");
        r.coins(3)("straight")("finish");
        break;
    default:
        break;
    }
    return r.names();
}

common::CustomLevel builtInLevel(vv::Engine& engine, int roadNumber) {
    common::CustomLevel level = assembleChain(engine, roadRecipe(roadNumber));
    level.Date = kBuiltInLevelDate;
    return level;
}

std::filesystem::path levelFile(int roadNumber) {
    return content::assetPath("levels/level" + std::to_string(roadNumber) + ".json");
}

} // namespace velvane::content::track
