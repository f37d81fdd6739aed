/*
 * Checks the credential store on real files, with data and key in separate folders. The fixture
 * opens a new store on the same two folders each time, so a value read after reopening must have
 * come from disk. One parameterised suite damages the files between two openings, the other makes
 * writes fail while a store is open. Both count log lines, because a problem is to be told once
 * and without the secret.
 */
#include "platform/storage/CredentialStore.h"

#include "platform/core/Log.h"
#include "platform/storage/detail/AtomicFileFaults.h"
#include "tests/platform/storage/TestFolder.h"
#include "tests/support/AtomicFaultCases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace vv {
namespace {

namespace fs = std::filesystem;

constexpr const char* Secret = "correct horse battery staple";

// Keeps the nine permission bits. For a missing file the zeroed struct gives 0, which matches none
// of the expected modes.
unsigned modeOf(const fs::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

class CredentialStoreTest : public ::testing::Test {
protected:
    // A failed open is recorded but does not stop the test, so the result can be null.
    std::unique_ptr<CredentialStore> open() {
        OpenResult<CredentialStore> opened = CredentialStore::open(m_folder / "data", m_folder / "keys");
        EXPECT_TRUE(opened) << opened.error;
        return std::move(opened.store);
    }
    fs::path dataFile() const { return m_folder / "data" / CredentialStore::DataFileName; }
    fs::path keyFile() const { return m_folder / "keys" / CredentialStore::KeyFileName; }

    test::TestFolder m_folder;
};

TEST_F(CredentialStoreTest, FilesAreOwnerOnlyAndHoldNoPlainSecret) {
    auto store = open();
    ASSERT_TRUE(store->set("password", Secret));
    EXPECT_EQ(modeOf(dataFile()), 0600u);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    // The folder needs the execute bit to be entered, hence 0700 where the files have 0600.
    EXPECT_EQ(modeOf(m_folder / "keys"), 0700u);
    EXPECT_EQ(test::readAll(dataFile()).find(Secret), std::string::npos);
    EXPECT_EQ(test::readAll(dataFile()).find("password"), std::string::npos);

    // A fresh nonce each write: the same content never gives the same bytes twice.
    const std::string first = test::readAll(dataFile());
    ASSERT_TRUE(store->set("password", Secret));
    EXPECT_NE(test::readAll(dataFile()), first);
}

TEST_F(CredentialStoreTest, ValuesSurviveReopen) {
    {
        auto store = open();
        store->set("password", Secret);
        // An empty value is a stored one and must come back as "", unlike a removed name, which
        // gives nullopt.
        store->set("other", "");
        store->set("gone", "x");
        store->remove("gone");
    }
    auto store = open();
    EXPECT_EQ(store->get("password"), Secret);
    EXPECT_EQ(store->get("other"), "");
    EXPECT_EQ(store->get("gone"), std::nullopt);
    EXPECT_EQ(store->names(), (std::vector<std::string>{"other", "password"}));
    store->clear();
    // Closed before reopening, so the empty list is read from disk.
    store.reset();
    EXPECT_TRUE(open()->names().empty());
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& key)> apply;
};

// Flips the lowest bit of one byte and keeps the length. The distance counts from 1, the last
// byte, up to the file size, the first byte, which is how the header case uses it.
void flipByte(const fs::path& file, std::streamoff fromEnd) {
    std::string bytes = test::readAll(file);
    bytes[bytes.size() - static_cast<size_t>(fromEnd)] ^= 0x01;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The cases hit either file. The "other key" is a plausible 32 bytes but not the one the data was
// written with; the oversized files are stretched to 100 MiB, 104857600 bytes.
const Damage Damages[] = {
    {"ciphertext bit", [](const fs::path& data, const fs::path&) { flipByte(data, 20); }},
    {"tag bit", [](const fs::path& data, const fs::path&) { flipByte(data, 1); }},
    {"header bit", [](const fs::path& data, const fs::path&) { flipByte(data, static_cast<std::streamoff>(fs::file_size(data))); }},
    {"truncated", [](const fs::path& data, const fs::path&) { fs::resize_file(data, 10); }},
    {"lost key", [](const fs::path&, const fs::path& key) { fs::remove(key); }},
    {"other key", [](const fs::path&, const fs::path& key) { std::ofstream(key, std::ios::trunc) << std::string(32, 'k'); }},
    {"short key", [](const fs::path&, const fs::path& key) { fs::resize_file(key, 5); }},
    {"oversized", [](const fs::path& data, const fs::path&) { fs::resize_file(data, 100u << 20); }},
    {"oversized key", [](const fs::path&, const fs::path& key) { fs::resize_file(key, 100u << 20); }},
    {"binary", [](const fs::path& data, const fs::path&) { std::ofstream(data, std::ios::trunc) << std::string(4096, '\xa5'); }},
};

class CredentialStoreDamage : public CredentialStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(CredentialStoreDamage, ReadsAsEmptyWithOneLineAndWorksAgain) {
    // The temporary store is gone at the end of this statement, so the damage is done to files
    // nobody holds open.
    open()->set("password", Secret);
    GetParam().apply(dataFile(), keyFile());

    // Starts after the damage, so it counts only what the reopening and later steps log.
    LogCapture capture;
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get("password"), std::nullopt);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(capture.contains(Secret));

    ASSERT_TRUE(store->set("password", "new"));
    store.reset();
    EXPECT_EQ(open()->get("password"), "new");
    // Still one line: the write replaced the damaged state, and the last opening had nothing to
    // report.
    EXPECT_EQ(capture.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, CredentialStoreDamage, ::testing::ValuesIn(Damages), [](const auto& info) {
    std::string name = info.param.name;
    // GoogleTest allows only letters, digits and underscores here, so "tag bit" becomes "tag_bit".
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

class CredentialStoreDiskFault : public CredentialStoreTest, public ::testing::WithParamInterface<detail::AtomicFault> {};

TEST_P(CredentialStoreDiskFault, OneLineInPlainWordsAndTheStoredSecretStays) {
    auto store = open();
    ASSERT_TRUE(store->set("password", Secret));
    LogCapture capture;
    {
        detail::ScopedAtomicFault fault(GetParam());
        EXPECT_FALSE(store->set("password", "new secret"));
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(capture.lines()[0].text.find(std::strerror(GetParam().error)), std::string::npos) << capture.lines()[0].text;
    EXPECT_FALSE(capture.contains("new secret"));
    // A second store reads the disk, where the failed write left the old secret.
    EXPECT_EQ(open()->get("password"), Secret);
    {
        detail::ScopedAtomicFault fault(GetParam());
        EXPECT_FALSE(store->set("password", "new secret"));
        // Returns false because nothing was saved, yet the removal holds in memory.
        EXPECT_FALSE(store->remove("password"));
    }
    EXPECT_EQ(capture.lines().size(), 1u) << "a disk that stays broken is told once";

    // The disk is back: the next change saves everything this run holds.
    ASSERT_TRUE(store->set("other", "x"));
    store.reset();
    // The removal that failed on disk was carried along by the later write of "other".
    EXPECT_EQ(open()->get("password"), std::nullopt);
    EXPECT_EQ(open()->get("other"), "x");
    EXPECT_EQ(capture.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, CredentialStoreDiskFault, ::testing::ValuesIn(test::atomicFaultCases()),
                         [](const auto& info) { return test::faultName(info.param); });

} // namespace
} // namespace vv
