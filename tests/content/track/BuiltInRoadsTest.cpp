/*
 * Checks each built-in road from its file on disk to the objects in the scene. The file's text is
 * compared with the recipe's output, parsed into a record, and the record is built into a road
 * whose children and coins are counted. One engine serves all roads, so each road is destroyed
 * before the next is built.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "builder/levelfile/LevelFile.h"
#include "content/track/ModuleCatalogue.h"
#include "content/track/RoadAssembly.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velvane::content::track {

using common::CustomLevel;

using namespace vv;

namespace {

// Binary mode keeps the bytes as stored, so the comparison with toJson is exact. A file that
// cannot be opened gives an empty string, which the caller rejects.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BuiltInRoads, EveryLevelFileParsesBuildsAndMatchesItsRecipe) {
    Engine engine;
    registerModuleTemplates(engine);
    for (int n = 1; n <= kRoadCount; ++n) {
        SCOPED_TRACE("road " + std::to_string(n));
        const auto path = levelFile(n);
        const std::string text = readText(path);
        ASSERT_FALSE(text.empty()) << path;
        // A changed module or recipe needs the files written again (tools/roadgen).
        EXPECT_EQ(text, builder::levelfile::toJson(builtInLevel(engine, n)));

        const auto read = builder::levelfile::fromJson(text);
        ASSERT_TRUE(read) << read.reason();
        const CustomLevel& level = *read;
        ASSERT_EQ(level.AmountModules, static_cast<int>(level.modules.size()));
        EXPECT_EQ(level.modules.back().name, "finish");
        EXPECT_GT(level.Coins, 0);
        // A cart below y = −50 has fallen off: every module stays well above that.
        for (const auto& m : level.modules) EXPECT_GT(m.pos.y, -40.0f) << m.name;

        LogCapture log;
        GameObject& road = buildRoad(engine, engine.activeScene(), level, "[Level" + std::to_string(n) + "]");
        EXPECT_EQ(log.count("track:"), 0);
        // The two extra children are the fixed start pieces that buildRoad puts before the
        // record's modules.
        EXPECT_EQ(road.childCount(), level.modules.size() + 2);
        int coins = 0;
        for (GameObject* c : road.children()) coins += c->name().find("Coin") != std::string::npos;
        EXPECT_EQ(coins, level.Coins);
        // The last child has to be the finish module, so the line is looked for there and nowhere
        // else.
        GameObject* finish = road.child(road.childCount() - 1).find("FinishLine");
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(finish->tag(), "finish");
        engine.destroyImmediate(road);
    }
    EXPECT_LT(roadLength(builtInLevel(engine, 1)) * 3, roadLength(builtInLevel(engine, kRoadCount)));
    // Recipes are numbered from 1 to kRoadCount; the numbers just outside give an empty list.
    EXPECT_TRUE(roadRecipe(0).empty());
    EXPECT_TRUE(roadRecipe(kRoadCount + 1).empty());
}

} // namespace
} // namespace velvane::content::track
