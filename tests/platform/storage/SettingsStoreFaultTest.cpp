// The settings store on a failing disk: every write or sync that SQLite makes while the store
// changes, opens or closes fails in turn, with an I/O error and with a full disk. Each failure is one
// log line, the store keeps working, and what it held stays readable.
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/storage/backend/FaultVfs.h"
#include "tests/platform/storage/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace vv {
namespace {

namespace fs = std::filesystem;
using backend::DiskCall;
using backend::DiskFailure;

struct Kind {
    DiskCall call;
    DiskFailure failure;
    const char* words; // what the log line says
};

const Kind Kinds[] = {{DiskCall::Write, DiskFailure::IoError, "disk I/O error"},
                      {DiskCall::Write, DiskFailure::Full, "full"},
                      {DiskCall::Sync, DiskFailure::IoError, "disk I/O error"},
                      {DiskCall::Sync, DiskFailure::Full, "full"}};

const std::string Big(20000, 'b'); // spans several pages

class SettingsStoreDiskFault : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        backend::installFaultVfs();
        auto opened = SettingsStore::open(m_folder.path());
        ASSERT_TRUE(opened) << opened.error;
        ASSERT_TRUE(opened.store->setInt("a", 1) && opened.store->setString("b", "old") && opened.store->flush());
    }
    void TearDown() override { backend::clearDiskFault(); }

    // Fails the nth call of the case's kind from now on; false when the work made fewer.
    template <typename Work>
    bool failNth(long nth, Work work) {
        const long before = backend::diskCalls(GetParam().call);
        backend::setDiskFault({GetParam().call, nth, GetParam().failure});
        work();
        backend::clearDiskFault();
        return backend::diskCalls(GetParam().call) - before >= nth;
    }

    // Opens the store again, as the next run would: quietly, with the file where it was.
    std::unique_ptr<SettingsStore> reopen() {
        LogCapture capture;
        auto opened = SettingsStore::open(m_folder.path());
        EXPECT_TRUE(opened) << opened.error;
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
        return std::move(opened.store);
    }

    test::TestFolder m_folder;
};

TEST_P(SettingsStoreDiskFault, EachFailedChangeIsOneLineAndTheStoredValuesStay) {
    int faults = 0;
    for (long nth = 1;; ++nth) {
        SCOPED_TRACE("call " + std::to_string(nth));
        auto store = reopen();
        ASSERT_TRUE(store);
        const int a = store->getInt("a");
        const std::string b = store->getString("b");
        LogCapture capture;
        bool wroteA = false, wroteB = false, flushed = false;
        const bool reached = failNth(nth, [&] {
            wroteA = store->setInt("a", a + 1);
            wroteB = store->setString("b", b == Big ? "old" : Big);
            flushed = store->flush();
        });
        if (!reached) break;
        const int failed = !wroteA + !wroteB + !flushed;
        faults += failed;
        EXPECT_EQ(static_cast<int>(capture.lines().size()), failed);
        for (const LogLine& line : capture.lines()) EXPECT_NE(line.text.find(GetParam().words), std::string::npos) << line.text;

        // The game carries on with the same store.
        EXPECT_EQ(store->getInt("a"), wroteA ? a + 1 : a);
        ASSERT_TRUE(store->setInt("after", static_cast<int>(nth)));
        store.reset();
        store = reopen();
        EXPECT_EQ(store->getInt("a"), wroteA ? a + 1 : a);
        EXPECT_EQ(store->getString("b"), wroteB ? (b == Big ? "old" : Big) : b);
        EXPECT_EQ(store->getInt("after"), nth);
    }
    EXPECT_GT(faults, 0) << "no injected fault reached the store";
}

TEST_P(SettingsStoreDiskFault, ADiskThatStaysBrokenIsOneLineUntilAChangeWorksAgain) {
    auto store = reopen();
    LogCapture capture;
    const auto outage = [&] {
        backend::setDiskFault({GetParam().call, 1, GetParam().failure, true});
        for (int i = 0; i < 10; ++i) {
            store->setString("b", Big + std::to_string(i));
            store->flush();
        }
        backend::clearDiskFault();
    };
    outage();
    EXPECT_GE(capture.lines().size(), 1u);
    EXPECT_LE(capture.count("write of"), 1);
    EXPECT_LE(capture.count("flush failed"), 1);
    ASSERT_TRUE(store->setInt("a", 5) && store->flush());
    const size_t first = capture.lines().size();
    outage();
    EXPECT_GT(capture.lines().size(), first) << "a new outage is told again";
    EXPECT_LE(capture.lines().size(), 2 * first);
    store.reset();
    EXPECT_EQ(reopen()->getInt("a"), 5);
}

// The files of a folder copied elsewhere, as they are on the disk at that moment.
void copyFiles(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

TEST_P(SettingsStoreDiskFault, OpeningAndClosingNeverLoseOrMoveAsideTheStore) {
    // A store left by a crash: its last write is only in the journal, which the next close
    // copies into the file. And an empty folder, where opening creates the store.
    test::TestFolder crashed, empty;
    {
        auto opened = SettingsStore::open(m_folder.path());
        ASSERT_TRUE(opened.store->setString("b", "newer"));
        copyFiles(m_folder.path(), crashed.path());
    }
    for (const auto& [image, b] : {std::pair{crashed.path(), "newer"}, std::pair{empty.path(), ""}}) {
        long failedOpens = 0, nth = 1;
        for (bool reached = true; reached; ++nth) {
            SCOPED_TRACE(image.string() + ", call " + std::to_string(nth));
            test::TestFolder folder;
            copyFiles(image, folder.path());
            LogCapture capture;
            reached = failNth(nth, [&] {
                auto opened = SettingsStore::open(folder.path());
                if (!opened) {
                    ++failedOpens;
                    return;
                }
                EXPECT_EQ(opened.store->getString("b"), b);
            });
            EXPECT_FALSE(capture.contains("moved it to")) << capture.lines()[0].text;
            auto again = SettingsStore::open(folder.path());
            ASSERT_TRUE(again) << again.error;
            EXPECT_EQ(again.store->getString("b"), b);
        }
        EXPECT_GT(nth, 2) << "no injected fault reached the opening or the closing";
        if (image == empty.path()) {
            EXPECT_GT(failedOpens, 0) << "creating a store made no write or sync";
        }
    }
}

// A read that fails while a whole store opens says nothing about the file: the store stays
// where it is, and the next open reads it.
TEST(SettingsStoreReadFault, AFailedReadAtOpenNeverMovesAGoodStoreAside) {
    backend::installFaultVfs();
    test::TestFolder folder;
    ASSERT_TRUE(SettingsStore::open(folder.path()).store->setString("b", "kept"));
    long nth = 1;
    for (bool reached = true; reached; ++nth) {
        SCOPED_TRACE("read " + std::to_string(nth));
        LogCapture capture;
        const long before = backend::diskCalls(DiskCall::Read);
        backend::setDiskFault({DiskCall::Read, nth, DiskFailure::IoError});
        {
            auto opened = SettingsStore::open(folder.path());
            if (opened) {
                opened.store->getString("b");
            } else {
                EXPECT_NE(opened.error.find("disk I/O error"), std::string::npos) << opened.error;
            }
        }
        backend::clearDiskFault();
        reached = backend::diskCalls(DiskCall::Read) - before >= nth;
        EXPECT_FALSE(capture.contains("moved it to")) << capture.lines()[0].text;
        auto again = SettingsStore::open(folder.path());
        ASSERT_TRUE(again) << again.error;
        EXPECT_EQ(again.store->getString("b"), "kept");
    }
    EXPECT_GT(nth, 3) << "opening made no reads";
}

INSTANTIATE_TEST_SUITE_P(Disk, SettingsStoreDiskFault, ::testing::ValuesIn(Kinds), [](const auto& info) {
    return std::string(info.param.call == DiskCall::Write ? "Write" : "Sync") +
           (info.param.failure == DiskFailure::Full ? "Full" : "IoError");
});

} // namespace
} // namespace vv
