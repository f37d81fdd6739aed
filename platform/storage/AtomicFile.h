#pragma once
// Writes a whole file so that a crash, a kill or a full disk leaves the old file or the new
// one, never a mix: the bytes go to "<name>.tmp" beside the target (a stale one from a killed
// writer is replaced), are synced to the disk, and the temporary file is renamed over the
// target; the folder is synced last. On failure the target is untouched and the reason reads
// "<path>: cannot <step>: <the system's reason>". A name holding a NUL byte is refused: the
// system would write the file its part before the NUL names. Creates the parent folder when
// needed. Any thread, but one writer per target at a time.
#include "platform/core/Result.h"

#include <filesystem>
#include <string_view>

namespace vv {

enum class FileAccess { Shared, OwnerOnly }; // mode 0644, or 0600 for secrets

Result<void> writeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                             FileAccess access = FileAccess::Shared);

} // namespace vv
