#pragma once
// Where the level pool is, from the settings, read when asked: pool.url (the base,
// http://127.0.0.1:8082 unless set) and the addresses on it, each its own setting whose
// default is the path on the base: pool.preview_upload_url (/preview), pool.list_url (/list),
// pool.levels_url (/levels/), pool.previews_url (/previews/), pool.keyed_url (/keyed/); a name
// is appended to the last three percent-encoded. store.url is the game's store page.
#include <string>

namespace velvane::sharing {

std::string poolUrl();
std::string countUrl();   // base + "/GetLevelsCount.php"
std::string uploadUrl();  // base + "/main.php"
std::string previewUploadUrl();
std::string listUrl();
std::string levelsUrl();
std::string previewsUrl();
std::string keyedUrl();
std::string storeUrl();

} // namespace velvane::sharing
