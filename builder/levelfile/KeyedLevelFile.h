#pragma once
// The keyed level file the bulk community loader reads: P/QuickSave/<root>.json, one JSON
// object of "ModulesCount" and, for i from 0, "module<i>" (name), "pos_module<i>" and
// "rot_module<i>" (vectors {"x","y","z"}, rotation in Euler degrees). Nothing of ours writes it.
// The root comes from a server's list, so only a plain name opens a file: empty, ".", "..",
// a '/', '\' or NUL, or more than kMaxRootBytes bytes are refused. Every failure (bad root,
// missing or unreadable file, not JSON, a missing or wrongly typed key) is a reason naming the
// file; nothing throws. Files over kMaxFileBytes are refused unread.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "common/CustomLevel.h"
#include "platform/core/Result.h"

namespace velvane::builder::levelfile {

inline constexpr std::size_t kMaxRootBytes = 200;

// The file of root under the data folder P, or why root is no plain name.
vv::Result<std::filesystem::path> keyedFile(const std::filesystem::path& dataFolder, std::string_view root);
// The level of the keyed text: AmountModules = "ModulesCount", one module per index, scale one.
vv::Result<common::CustomLevel> fromKeyedJson(std::string_view text);
vv::Result<common::CustomLevel> readKeyedLevel(const std::filesystem::path& dataFolder, std::string_view root);

} // namespace velvane::builder::levelfile
