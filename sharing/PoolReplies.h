#pragma once
// What the level pool's replies may hold before the game acts on them (the fuzz targets
// count_reply and list_reply drive these):
//   the count: a decimal of at most nine digits with white space around it, nothing else;
//   the list: the names before each line feed (a carriage return stays part of its name);
//   a name to store: one plain file name [A-Za-z0-9_-]+ ending ".json", at most 100 bytes, no
//   builder slot name ("MyLevel_<n>.json"), so it stays a file inside its folder.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvane::sharing {

std::optional<long long> parseCount(std::string_view reply);
std::vector<std::string> splitList(std::string_view reply);
bool isStorableLevelName(std::string_view name);
// The name with every ".json" removed: the root of its keyed file, the stem of its picture.
std::string withoutJson(std::string name);

} // namespace velvane::sharing
