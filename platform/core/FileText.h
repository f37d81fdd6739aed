#pragma once
// Reads a whole file that a player or a tool may have handed us, refusing it by its size
// before reading when it is larger than the reader's cap: a runaway or hostile file costs a
// stat, not its size in memory. Only regular files are read (a FIFO would block the reader).
// The reason names the file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace vv {

Result<std::string> readFileText(const std::filesystem::path& path, std::uintmax_t maxBytes);

} // namespace vv
