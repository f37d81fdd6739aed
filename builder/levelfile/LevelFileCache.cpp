/*
 * Keeps, per thread, the last text parsed for each path beside its record, and returns a copy of
 * the record while the text still matches. thread_local storage makes locking unnecessary.
 */
#include "builder/levelfile/LevelFileCache.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "builder/levelfile/LevelFile.h"
#include "platform/core/FileText.h"

namespace velvane::builder::levelfile {
namespace {

struct Parsed {
    std::string text;
    common::CustomLevel level;
};

// Past this many paths the cache starts over: it is meant for a fixed set of files.
constexpr size_t kMaxCachedFiles = 64;

} // namespace

vv::Result<common::CustomLevel> readFileCached(const std::filesystem::path& path) {
    thread_local std::unordered_map<std::string, Parsed> cache;
    vv::Result<std::string> text = vv::readFileText(path, kMaxFileBytes);
    if (!text) return vv::fail(text.reason());
    const auto found = cache.find(path.string());
    if (found != cache.end() && found->second.text == *text) return found->second.level;
    auto level = fromJson(*text);
    if (!level) {
        // Drops the older record too, so restoring the earlier text means parsing it again.
        if (found != cache.end()) cache.erase(found);
        return vv::fail(path.string() + ": " + level.reason());
    }
    // Only a new path can trigger the clearing: the 65th empties the map and is then stored alone,
    // while a changed file just replaces its entry.
    if (found == cache.end() && cache.size() >= kMaxCachedFiles) cache.clear();
    cache.insert_or_assign(path.string(), Parsed{std::move(text).value(), *level});
    return level;
}

} // namespace velvane::builder::levelfile
