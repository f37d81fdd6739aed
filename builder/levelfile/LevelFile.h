#pragma once
// The level file: a level record as one line of JSON (UTF-8, no byte-order mark), and the
// save-slot paths below the persistent-data folder. Reading takes members by name and
// refuses, with the reason, any text that is not a level: hostile files never crash a reader.
// A file larger than kMaxFileBytes (16 MiB, some 100,000 modules) is refused by its size; the
// builder's slots take at most kMaxSlotBytes (4 MiB, far past the builder's 200 modules).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/CustomLevel.h"
#include "platform/core/Result.h"

namespace velvane::builder::levelfile {

inline constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
inline constexpr std::uintmax_t kMaxSlotBytes = 4u << 20;

// Text that is not UTF-8 in a name is written with U+FFFD in place of its bad bytes.
std::string toJson(const common::CustomLevel& level);

// Fails with why the text is not a level (a byte-order mark included); a file's reason
// starts with its path. Only regular files are read.
vv::Result<common::CustomLevel> fromJson(std::string_view text);
vv::Result<common::CustomLevel> readFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxFileBytes);
// Writes through a synced temporary file and a rename, so a crash never leaves half a level;
// on failure the old file stays as it was and the reason names the step and the cause.
vv::Result<void> writeFile(const std::filesystem::path& path, const common::CustomLevel& level);

// P/QuickSave/MyLevel_<slot>.json and P/previews/MyLevel_<slot>.jpg for the data folder P.
std::filesystem::path slotFile(const std::filesystem::path& dataFolder, int slot);
std::filesystem::path slotPreview(const std::filesystem::path& dataFolder, int slot);

} // namespace velvane::builder::levelfile
