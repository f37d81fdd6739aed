// A writer process killed at random moments must leave a store that opens clean, passes the
// integrity check and holds at least every write the writer saw return.
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"
#include "tests/platform/storage/TestFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vv {
namespace {

namespace fs = std::filesystem;

struct Progress {
    std::atomic<int> committed{0}; // last value whose setInt returned
    std::atomic<int> flushed{0};   // last value whose flush returned
};

[[noreturn]] void writeForever(const fs::path& folder, Progress& progress) {
    log::setEchoToStdout(false);
    OpenResult<SettingsStore> opened = SettingsStore::open(folder);
    if (!opened) ::_exit(3);
    SettingsStore& store = *opened.store;
    for (int value = store.getInt("counter");;) {
        ++value;
        // Text of varying size spreads the writes over many pages.
        store.setString("note" + std::to_string(value % 50), std::string(static_cast<size_t>(value % 3000), 'x'));
        if (!store.setInt("counter", value)) ::_exit(4);
        progress.committed = value;
        if (value % 25 == 0) {
            if (!store.flush()) ::_exit(5);
            progress.flushed = value;
        }
    }
}

std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        verdict = sqlite3_step(statement) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                                                        : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(SettingsStoreCrash, SigkillAtAnyMomentKeepsTheStoreWholeAndTheWrites) {
    test::TestFolder folder;
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Progress* progress = new (shared) Progress;
    std::mt19937 random(20240307);
    // The kill waits for a random number of the writer's commits rather than a random time, so
    // a loaded machine (or a sanitizer build) still kills at every stage, past flushes too.
    std::uniform_int_distribution<int> commitsBeforeKill(0, 60);
    std::uniform_int_distribution<int> extraMicros(0, 300);

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        const int target = progress->committed.load() + commitsBeforeKill(random);
        if (child == 0) writeForever(folder.path(), *progress);
        for (int waited = 0; progress->committed.load() < target && waited < 20000; ++waited) ::usleep(500);
        ASSERT_GE(progress->committed.load(), target) << "the writer made no progress in 10 s";
        ::usleep(static_cast<useconds_t>(extraMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped on its own with " << WEXITSTATUS(status);

        LogCapture capture;
        OpenResult<SettingsStore> opened = SettingsStore::open(folder.path());
        ASSERT_TRUE(opened) << opened.error;
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
        const int value = opened.store->getInt("counter");
        EXPECT_GE(value, progress->flushed.load());
        EXPECT_GE(value, progress->committed.load());
        EXPECT_EQ(integrityCheck(folder / SettingsStore::FileName), "ok");
    }
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    EXPECT_GT(progress->flushed.load(), 0) << "the writer never got to flush; the kills came too early";
    ::munmap(shared, sizeof(Progress));
}

} // namespace
} // namespace vv
