/*
 * Resolves three base folders, each from its override when one is set, else from an XDG variable,
 * else from a default below HOME. The overrides sit in one function-local static that the setters
 * write and the getters read again on each call, so a new override counts from the next get.
 */
#include "platform/storage/Folders.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace vv {
namespace fs = std::filesystem;

namespace {

constexpr const char* AppFolder = "velvane";

struct Overrides {
    fs::path data;
    fs::path cache;
    fs::path keys;
};

Overrides& overrides() {
    static Overrides o;
    return o;
}

fs::path fromEnvironment(const char* xdgVariable, const char* homeRelative) {
    // An empty variable is not an absolute path either, so it falls through to HOME as a relative
    // one does.
    if (const char* xdg = std::getenv(xdgVariable); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / AppFolder;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / homeRelative / AppFolder;
    std::error_code ec;
    return fs::current_path(ec) / homeRelative / AppFolder;
}

fs::path ensure(const fs::path& chosen, const char* xdgVariable, const char* homeRelative) {
    const fs::path path = chosen.empty() ? fromEnvironment(xdgVariable, homeRelative) : chosen;
    std::error_code ec;
    // A folder that already exists is no error. After a failure the path is still returned, and
    // the log line is the one sign of it.
    fs::create_directories(path, ec);
    if (ec) log::warning("Cannot create folder " + path.string() + ": " + ec.message());
    return path;
}

} // namespace

fs::path Folders::persistentDataPath() { return ensure(overrides().data, "XDG_DATA_HOME", ".local/share"); }
fs::path Folders::temporaryCachePath() { return ensure(overrides().cache, "XDG_CACHE_HOME", ".cache"); }
fs::path Folders::keysPath() { return ensure(overrides().keys, "XDG_CONFIG_HOME", ".config"); }

void Folders::setPersistentDataPath(const fs::path& path) { overrides().data = path; }
void Folders::setTemporaryCachePath(const fs::path& path) { overrides().cache = path; }
void Folders::setKeysPath(const fs::path& path) { overrides().keys = path; }

} // namespace vv
