#include "content/track/RoadRecipes.h"

#include <cstdlib>

#include "content/track/RoadAssembly.h"

namespace content::track {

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

std::vector<std::string> recipe(int road) {
    Recipe r;
    switch (road) {
    case 1:
        return r("straight").coins(2)("straight")("bump").coins(1)("straight", 2).coins(2)("finish").names();
    case 2:
        return r("straight").coins(1).climb(1).coins(1)("straight")("bump")("Power")("straight").dive(1).coins(2)(
                    "straight")("finish")
            .names();
    case 3:
        return r("straight").coins(2)("boost")("straight")("gap").coins(1)("straight")("bump")("bump")("Power")(
                    "straight").climb(1).coins(2)("straight")("finish")
            .names();
    case 4:
        return r("straight")("Power")("straight").climb(2).coins(1)("descent").coins(2)("straight")("crates")(
                    "gap")("straight")("bump").coins(1)("straight", 2)("finish")
            .names();
    case 5:
        return r("straight").coins(1)("boost")("straight")("rock")("straight").coins(2)("throwback")("straight")(
                    "gap")("Power")("straight").climb(2)("descent").coins(2)("straight")("finish")
            .names();
    case 6:
        return r("straight").coins(1)("straight")("pusher")("straight")("Power")("bump")("bump").climb(1)("gap")(
                    "straight").coins(2)("descent")("straight")("rock")("straight").coins(1)("crates")("straight")(
                    "finish")
            .names();
    case 7:
        return r("straight").coins(1)("boost")("straight")("hammer")("straight")("Power")("gap")("straight").climb(2)(
                    "descent")("straight")("chasm")("straight").coins(2)("pusher")("straight")("bump").coins(1)(
                    "straight")("finish")
            .names();
    case 8:
        return r("straight")("Power")("straight")("rock")("straight").climb(2).coins(1)("descent")("straight")(
                    "chasm")("straight")("throwback")("straight")("hammer")("straight").coins(2)("pusher")(
                    "straight").dive(1)("gap")("straight")("Power")("bump")("bump")("straight")("finish")
            .names();
    case 9:
        return r("straight").coins(1)("boost")("straight")("chasm")("straight")("hammer")("straight").climb(3)(
                    "descent")("straight")("rock")("straight")("Power")("pusher")("straight").coins(2)("gap")(
                    "straight")("crates")("descent")("straight")("chasm")("straight")("bump").coins(1)("straight")(
                    "finish")
            .names();
    case 10:
        return r("straight")("Power")("boost")("straight")("chasm")("straight")("hammer")("straight").climb(3)(
                    "descent")("straight")("gap")("straight").coins(2)("pusher")("straight")("rock")("straight")(
                    "Power")("throwback")("straight").climb(2)("descent")("straight")("chasm")("straight")(
                    "hammer")("straight")("descent")("straight")("gap")("straight").coins(2)("bump")("straight")(
                    "finish")
            .names();
    default:
        return {};
    }
}

} // namespace

std::vector<std::string> roadRecipe(int roadNumber) { return recipe(roadNumber); }

CustomLevel builtInLevel(vv::Engine& engine, int roadNumber) {
    CustomLevel level = assembleChain(engine, roadRecipe(roadNumber));
    level.Date = kBuiltInLevelDate;
    return level;
}

std::filesystem::path assetsFolder() {
    if (const char* assets = std::getenv("VELVANE_ASSETS"); assets && *assets) return assets;
    return VELVANE_ASSETS_DIR;
}

std::filesystem::path levelFile(int roadNumber) {
    return assetsFolder() / "levels" / ("level" + std::to_string(roadNumber) + ".json");
}

} // namespace content::track
