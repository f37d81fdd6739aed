/*
 * Puts the pool's addresses together from the settings at each call and keeps nothing, so a
 * changed setting counts from the next call on.
 */
#include "sharing/PoolAddresses.h"

#include "platform/config/Settings.h"

namespace velvane::sharing {
namespace {

std::string onPool(const char* key, const char* path) {
    // A setting under the key replaces base and path together; an empty one counts as unset.
    const std::string set = vv::Settings::getString(key);
    return set.empty() ? poolUrl() + path : set;
}

} // namespace

std::string poolUrl() {
    // Trailing slashes go because each path brings its own; a base ending in "8082/" would
    // otherwise give "8082//list".
    std::string base = vv::Settings::getString("pool.url", "http://127.0.0.1:8082");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string countUrl() { return poolUrl() + "/GetLevelsCount.php"; }
std::string uploadUrl() { return poolUrl() + "/main.php"; }
std::string previewUploadUrl() { return onPool("pool.preview_upload_url", "/preview"); }
std::string listUrl() { return onPool("pool.list_url", "/list"); }
std::string levelsUrl() { return onPool("pool.levels_url", "/levels/"); }
std::string previewsUrl() { return onPool("pool.previews_url", "/previews/"); }
std::string keyedUrl() { return onPool("pool.keyed_url", "/keyed/"); }
std::string storeUrl() { return vv::Settings::getString("store.url", "https://velvane.example/store"); }

} // namespace velvane::sharing
