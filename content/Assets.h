#pragma once
// Where the game's data files are: $VELVANE_ASSETS when set, else the assets/ folder of the
// source tree the game was built from.
#include <filesystem>
#include <string_view>

namespace velvane::content {

std::filesystem::path assetPath(std::string_view relative);

} // namespace velvane::content
