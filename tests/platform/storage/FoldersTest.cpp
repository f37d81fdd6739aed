/*
 * Checks how the data, cache and key folders are chosen from the environment and that asking for
 * one creates it. A scoped helper sets the variables to paths in a test folder and restores them,
 * so the user's own folders stay out of it.
 */
#include "platform/storage/Folders.h"

#include "tests/platform/storage/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vv {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        // Copied, because setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* m_name;
    // Empty means the variable was not set, which differs from set to "".
    std::optional<std::string> m_old;
};

TEST(Folders, XdgThenHomeThenOverrideAndEachIsCreated) {
    test::TestFolder folder;
    ScopedEnv home("HOME", (folder / "home").string());
    ScopedEnv data("XDG_DATA_HOME", (folder / "xdg-data").string());
    // A relative path, like the empty value below, is passed over in favour of the default under
    // HOME.
    ScopedEnv cache("XDG_CACHE_HOME", "relative/ignored");
    ScopedEnv config("XDG_CONFIG_HOME", "");

    EXPECT_EQ(Folders::persistentDataPath(), folder / "xdg-data" / "velvane");
    EXPECT_EQ(Folders::temporaryCachePath(), folder / "home" / ".cache" / "velvane");
    EXPECT_EQ(Folders::keysPath(), folder / "home" / ".config" / "velvane");
    for (const fs::path& made : {folder / "xdg-data" / "velvane", folder / "home" / ".cache" / "velvane",
                                 folder / "home" / ".config" / "velvane"})
        EXPECT_TRUE(fs::is_directory(made)) << made;

    Folders::setPersistentDataPath(folder / "cli" / "data");
    EXPECT_EQ(Folders::persistentDataPath(), folder / "cli" / "data");
    EXPECT_TRUE(fs::is_directory(folder / "cli" / "data"));
    // An empty path lifts the override.
    Folders::setPersistentDataPath({});
    EXPECT_EQ(Folders::persistentDataPath(), folder / "xdg-data" / "velvane");
}

} // namespace
} // namespace vv
