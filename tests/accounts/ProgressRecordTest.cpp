#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/ProgressRecord.h"
#include "platform/core/DateTime.h"
#include "platform/storage/Prefs.h"
#include "tests/support/TempStores.h"

namespace velvane::accounts {
namespace {

using Json = nlohmann::ordered_json;
using vv::Prefs;

class ProgressRecordTest : public ::testing::Test {
protected:
    ~ProgressRecordTest() override { vv::clock::reset(); }
    // A local profile at level 2 with a score on level 5 that no restore may touch.
    void local() {
        for (const char* key : {"coins", "hearts", "Capacity", "Power", "Stabilizer", "ShirtSkinID", "DravoSkinID"})
            Prefs::setInt(key, 7);
        Prefs::setInt("cur_level", 2);
        Prefs::setInt("level_0_score", 11);
        Prefs::setInt("level_5_score", 55);
        Prefs::setInt("GlobalScore", 66);
    }
    std::vector<std::pair<std::string, vv::StoreValue>> stored() const { return Prefs::entries(); }

    vv::test::TempStores stores;
};

TEST_F(ProgressRecordTest, TheRecordListsTheProfileThenTheLevelsBelowTheCurrentOne) {
    vv::clock::setSource(*vv::parseIso("2026-03-07T10:05:09"), [] { return 0.0; });
    EXPECT_EQ(progressRecord().dump(),
              R"({"coins":0,"hearts":0,"cur_level":0,"Capacity":0,"Power":0,"Stabilizer":0,"GlobalScore":0,)"
              R"("ShirtSkinID":0,"DravoSkinID":0,"Time":"03/07/2026 10:05:09"})")
        << "no level members at level 0";
    local();
    Prefs::setInt("level_1_stars", 3);
    const Json record = progressRecord();
    std::vector<std::string> names;
    for (const auto& [name, value] : record.items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"coins", "hearts", "cur_level", "Capacity", "Power", "Stabilizer",
                                               "GlobalScore", "ShirtSkinID", "DravoSkinID", "Time", "level_0_score",
                                               "level_0_stars", "level_1_score", "level_1_stars"}));
    EXPECT_EQ(record["level_1_stars"], 3);
    EXPECT_EQ(record["GlobalScore"], 66);
}

TEST_F(ProgressRecordTest, ARecordAtOrAboveTheLocalLevelReplacesItAndOnlyItsLevels) {
    local();
    const Json record = Json::parse(R"({"coins": 900, "cur_level": 3, "Power": 2, "level_0_score": 700, "level_0_stars": 3,
                                        "level_2_stars": 1, "GlobalScore": 5, "Time": "01/01/2026 00:00:00"})");
    EXPECT_EQ(restoreProgress(record), RestoreOutcome::Updated);
    EXPECT_EQ(Prefs::getInt("coins"), 900);
    EXPECT_EQ(Prefs::getInt("hearts", -1), 0) << "a member missing from the record is stored as 0";
    EXPECT_EQ(Prefs::getInt("cur_level"), 3);
    EXPECT_EQ(Prefs::getInt("Power"), 2);
    EXPECT_EQ(Prefs::getInt("level_0_score"), 700);
    EXPECT_EQ(Prefs::getInt("level_0_stars"), 3);
    EXPECT_EQ(Prefs::getInt("level_2_stars"), 1);
    EXPECT_TRUE(Prefs::hasKey("level_2_score"));
    EXPECT_FALSE(Prefs::hasKey("level_3_score")) << "exactly the levels below the record's cur_level";
    EXPECT_EQ(Prefs::getInt("level_5_score"), 55);
    EXPECT_EQ(Prefs::getInt("GlobalScore"), 66) << "never taken from the server";

    Prefs::setInt("coins", 1);
    EXPECT_EQ(restoreProgress(Json(R"({"cur_level": 3, "coins": 4})")), RestoreOutcome::Updated) << "a string holding the record";
    EXPECT_EQ(Prefs::getInt("coins"), 4);
}

TEST_F(ProgressRecordTest, LowerDamagedEmptyOrMissingRecordsChangeNothing) {
    const struct {
        const char* what;
        Json params;
        RestoreOutcome outcome;
    } cases[] = {
        {"one level lower", Json::parse(R"({"cur_level": 1, "coins": 5})"), RestoreOutcome::LocalIsBetter},
        {"never uploaded", Json::object(), RestoreOutcome::Empty},
        {"missing", Json(), RestoreOutcome::Refused},
        {"an array", Json::parse("[1, 2]"), RestoreOutcome::Refused},
        {"a text that is no record", Json("<html>"), RestoreOutcome::Refused},
        {"cur_level above the last level", Json::parse(R"({"cur_level": 31})"), RestoreOutcome::Refused},
        {"cur_level below 0", Json::parse(R"({"cur_level": -1})"), RestoreOutcome::Refused},
        {"cur_level 2^31", Json::parse(R"({"cur_level": 2147483648})"), RestoreOutcome::Refused},
        {"cur_level a text", Json::parse(R"({"cur_level": "3"})"), RestoreOutcome::Refused},
        {"cur_level a fraction", Json::parse(R"({"cur_level": 2.5})"), RestoreOutcome::Refused},
        {"coins a text", Json::parse(R"({"cur_level": 3, "coins": "lots"})"), RestoreOutcome::Refused},
        {"a level score too big", Json::parse(R"({"cur_level": 3, "level_1_score": 1e30})"), RestoreOutcome::Refused},
    };
    for (const auto& c : cases) {
        local();
        const auto before = stored();
        EXPECT_EQ(restoreProgress(c.params), c.outcome) << c.what;
        EXPECT_EQ(stored(), before) << c.what;
    }
}

} // namespace
} // namespace velvane::accounts
