// The catalogue on SQLite and on a throwaway PostgreSQL cluster: numbering under contention,
// the daily limits, picture pairing and start-up reconciliation.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "server/levelpool/Catalogue.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/server/levelpool/PoolSamples.h"
#include "tests/support/PostgresCluster.h"

namespace velvane::levelpool::test {
namespace {

namespace fs = std::filesystem;
// Runs the level catalogue through the same tests on SQLite and on PostgreSQL. The fixture opens
// PoolFiles on a fresh folder and a Catalogue on top of it, and add and picture wrap the two calls
// that bring data in. Levels start out pending, settle lists or rejects them, and reconcile
// compares rows with files after a restart. Uploads are given their time as an argument, so days
// and waiting periods are played through from this fixed moment without sleeping.
constexpr long long kNow = 1'772'877'600; // 2026-03-07T10:00:00Z

// One cluster serves the whole run. It is made at first use, so a run of the SQLite tests alone
// does not start it.
vv::test::PostgresCluster& cluster() {
    static vv::test::PostgresCluster instance;
    return instance;
}

class CatalogueTest : public ::testing::TestWithParam<std::string> {
protected:
    // An empty url means SQLite in reopen, so the URL of a PostgreSQL run is checked here; an
    // empty one would quietly test SQLite twice. Skipping in SetUp also keeps the test's body from
    // running.
    void SetUp() override {
        if (GetParam() == "postgresql") {
            if (!cluster().skipReason().empty()) GTEST_SKIP() << "no PostgreSQL cluster here: " << cluster().skipReason();
            url = cluster().database();
            ASSERT_FALSE(url.empty());
        }
        reopen();
    }
    // Plays a server restart: folder and database stay, the objects are made anew. The catalogue
    // goes first because it was opened with the PoolFiles that is replaced next.
    void reopen() {
        catalogue.reset();
        auto opened = PoolFiles::open(folder.path());
        ASSERT_TRUE(opened) << opened.reason();
        files = std::make_unique<PoolFiles>(*opened);
        const std::string db = (folder / "pool.db").string();
        auto made = Catalogue::open([&] { return url.empty() ? openSqlite(db) : openPostgres(url); }, 4, *files);
        ASSERT_TRUE(made) << made.reason();
        catalogue = std::move(*made);
    }
    // The defaults describe one sender on one day under the standard limits. A failure is recorded
    // here and an empty Added returned, so the caller's own check does not reach into a missing
    // value.
    Added add(const std::string& author, const std::string& sender = "10.0.0.1", long long claimed = 1,
              long long now = kNow, Limits limits = {}) {
        auto added = catalogue->addLevel({author, sender, claimed, now, levelText(author)}, limits);
        EXPECT_TRUE(added) << added.reason();
        return added ? *added : Added{};
    }
    PictureOutcome picture(const std::string& sender, long long claimed, long long now, const std::string& bytes) {
        auto r = catalogue->addPicture(sender, claimed, now, bytes);
        EXPECT_TRUE(r) << r.reason();
        return r ? *r : PictureOutcome::Taken;
    }

    std::string url;
    vv::test::TestFolder folder;
    std::unique_ptr<PoolFiles> files;
    // Declared last and so destroyed first, before the files and the folder it was opened on.
    std::unique_ptr<Catalogue> catalogue;
};

TEST_P(CatalogueTest, SixteenSharersAtOnceGetNumbersOneToSixteenEachWithItsOwnFile) {
    std::vector<std::thread> sharers;
    std::atomic<int> failures{0};
    // Sixteen different authors and senders keep the daily limits out of the race.
    for (int i = 0; i < 16; ++i)
        sharers.emplace_back([&, i] {
            const std::string author = "author" + std::to_string(i);
            auto r = catalogue->addLevel({author, "10.0.0." + std::to_string(i), 1, kNow, levelText(author)}, {});
            if (!r || r->outcome != AddOutcome::Added) ++failures;
        });
    for (auto& t : sharers) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(catalogue->highestNumber(), 16);
    std::set<std::string> authors;
    for (long long n = 1; n <= 16; ++n) {
        const std::string text = vv::test::readAll(files->level(n));
        ASSERT_FALSE(text.empty()) << n;
        authors.insert(builder::levelfile::fromJson(text)->AuthorName);
    }
    // Sixteen different authors in files 1 to 16 show that no two sharers wrote to the same
    // number.
    EXPECT_EQ(authors.size(), 16u);
    EXPECT_EQ(catalogue->pending().size(), 16u);
}

// Numbers run on through the refusals: an attempt over a limit uses none up, so the last one is 12
// in spite of three refusals.
TEST_P(CatalogueTest, DailyLimitsCountWhatWasNotRejectedAndGiveNoNumberAway) {
    EXPECT_EQ(add("maker").number, 1);
    EXPECT_EQ(add("maker").outcome, AddOutcome::AuthorLimit);
    EXPECT_EQ(add("maker", "10.0.0.1", 1, kNow + 86'400).number, 2); // the next UTC day
    ASSERT_TRUE(catalogue->settle(1, LevelState::Rejected, "not finished"));
    EXPECT_EQ(add("maker").number, 3); // a rejected level does not count
    // Without an account the author limit is the sender's.
    EXPECT_EQ(add("", "10.0.0.2").number, 4);
    EXPECT_EQ(add("", "10.0.0.2").outcome, AddOutcome::AuthorLimit);
    EXPECT_EQ(add("", "10.0.0.3").number, 5);
    // Five different authors use up the sender's default share and take numbers 6 to 10, so the
    // sixth is refused because of its sender, not its author.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(add("many" + std::to_string(i), "10.0.0.9").outcome, AddOutcome::Added);
    EXPECT_EQ(add("many5", "10.0.0.9").outcome, AddOutcome::SenderLimit);
    // Limits holds the author's share and then the sender's, and 0 switches one off: {1, 0} lets
    // many5 in once, and {0, 0} lets it in again on the same day.
    EXPECT_EQ(add("many5", "10.0.0.9", 1, kNow, Limits{1, 0}).outcome, AddOutcome::Added);
    EXPECT_EQ(add("many5", "10.0.0.9", 1, kNow, Limits{0, 0}).number, 12);
    EXPECT_EQ(catalogue->highestNumber(), 12);
}

TEST_P(CatalogueTest, APictureGoesToItsSendersNewestLevelOfThatClaimAndNeverReplacesOne) {
    const std::string first = jpeg(64, 16), second = jpeg(32, 8);
    // Levels 1 and 2 share sender and claim, while level 3 has the claim but another sender.
    // Pictures therefore go to 2, then to 1, and the third finds no level left to take it.
    add("a", "10.0.0.1", 42);
    add("b", "10.0.0.1", 42, kNow, {0, 0});
    add("c", "10.0.0.2", 42);
    EXPECT_EQ(picture("10.0.0.1", 42, kNow + 5, first), PictureOutcome::Attached);
    EXPECT_EQ(vv::test::readAll(files->picture(2)), first); // the newest of that sender and claim
    EXPECT_EQ(picture("10.0.0.1", 42, kNow + 6, second), PictureOutcome::Attached);
    EXPECT_EQ(vv::test::readAll(files->picture(1)), second);
    EXPECT_EQ(picture("10.0.0.1", 42, kNow + 7, jpeg(16, 16)), PictureOutcome::Taken);
    EXPECT_EQ(vv::test::readAll(files->picture(1)), second);
    EXPECT_FALSE(fs::exists(files->picture(3)));

    // Before its level: the picture waits ten minutes for it, alone.
    EXPECT_EQ(picture("10.0.0.5", 7, kNow, first), PictureOutcome::Waiting);
    EXPECT_EQ(picture("10.0.0.5", 7, kNow + 1, second), PictureOutcome::Taken);
    EXPECT_EQ(add("d", "10.0.0.5", 7, kNow + 599).number, 4);
    EXPECT_EQ(vv::test::readAll(files->picture(4)), first);
    EXPECT_EQ(picture("10.0.0.6", 8, kNow, first), PictureOutcome::Waiting);
    // One second past the ten minutes the waiting picture has lapsed, and level 5 goes without.
    EXPECT_EQ(add("e", "10.0.0.6", 8, kNow + 601).number, 5);
    EXPECT_FALSE(fs::exists(files->picture(5)));
    EXPECT_EQ(picture("10.0.0.1", 42, kNow + 601, first), PictureOutcome::Waiting); // the old claims are gone
}

TEST_P(CatalogueTest, TheListingHoldsListedLevelsByNumber) {
    for (const char* author : {"a", "b", "c"}) add(author, std::string("10.0.1.") + author);
    ASSERT_TRUE(catalogue->settle(3, LevelState::Listed, ""));
    ASSERT_TRUE(catalogue->settle(2, LevelState::Rejected, "the autopilot lost"));
    ASSERT_TRUE(catalogue->settle(1, LevelState::Listed, ""));
    EXPECT_EQ(catalogue->listing()->text, "CustomLevel1.json\nCustomLevel3.json\n");
    std::string reason;
    EXPECT_EQ(catalogue->state(2, &reason), LevelState::Rejected);
    EXPECT_EQ(reason, "the autopilot lost");
    EXPECT_FALSE(catalogue->settle(9, LevelState::Listed, "") && catalogue->state(9));
    // A wait of 0 is enough, since level 1 is settled already.
    EXPECT_TRUE(catalogue->waitSettled(1, 0));
    EXPECT_TRUE(catalogue->pending().empty());
}

TEST_P(CatalogueTest, StartUpSetsAsideRowsWithoutFilesAndFilesWithoutRows) {
    add("a", "10.0.2.1");
    add("b", "10.0.2.2");
    ASSERT_TRUE(catalogue->settle(1, LevelState::Listed, ""));
    ASSERT_TRUE(catalogue->settle(2, LevelState::Listed, ""));
    // From here the folder is disturbed in six ways. Four are reported; the half-written file and
    // the expired waiting picture are cleared without a line.
    fs::remove(files->level(1));
    ASSERT_TRUE(files->write(files->level(9), levelText("ghost")));
    ASSERT_TRUE(files->write(files->picture(2), jpeg(8, 8)));
    ASSERT_TRUE(files->write(folder / "levels" / "notes.txt", "x"));
    ASSERT_TRUE(files->write(folder / "levels" / "CustomLevel5.json.tmp", "half"));
    EXPECT_EQ(picture("10.0.2.9", 3, kNow, jpeg(8, 8)), PictureOutcome::Waiting); // long expired by now
    reopen();
    const auto report = catalogue->reconcile();
    std::string all;
    for (const auto& line : report) all += line + "\n";
    EXPECT_NE(all.find("CustomLevel1.json: a row without its file, set aside"), std::string::npos) << all;
    EXPECT_NE(all.find("CustomLevel9.json: a file without its row"), std::string::npos) << all;
    EXPECT_NE(all.find("CustomLevel2.jpg: a picture without its row"), std::string::npos) << all;
    EXPECT_NE(all.find("notes.txt: no pool name"), std::string::npos) << all;
    EXPECT_EQ(report.size(), 4u) << all;
    EXPECT_EQ(catalogue->listing()->text, "CustomLevel2.json\n");
    EXPECT_EQ(catalogue->state(1), LevelState::Aside);
    EXPECT_TRUE(fs::exists(folder / "aside" / "CustomLevel9.json"));
    EXPECT_FALSE(fs::exists(folder / "levels" / "CustomLevel5.json.tmp"));
    EXPECT_TRUE(fs::is_empty(folder / "previews/waiting"));
    // Level 1 keeps its row as Aside and with it its number, while the stray file 9 had no row and
    // does not push the numbering up.
    EXPECT_EQ(add("c", "10.0.2.3").number, 3); // numbers are never given again
    // A second pass finds nothing, as the first left rows and files in agreement.
    EXPECT_TRUE(catalogue->reconcile().empty());
}

// The parameter picks the engine in SetUp and also names the test, so a failure shows which engine
// it was.
INSTANTIATE_TEST_SUITE_P(Engines, CatalogueTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace velvane::levelpool::test
