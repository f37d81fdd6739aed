#pragma once
// Level files read again and again on one thread: every ride's scene reads the thirty built-in
// roads. The file's text is still read each time and compared with the text last parsed for
// that path, so an edited file is parsed afresh (whatever its size or time stamp) and an
// unchanged one costs a read, not a parse. One cache per thread (engines run one per thread);
// failures are not kept, so a broken file gives readFile's reason every time.
#include <filesystem>

#include "common/CustomLevel.h"
#include "platform/core/Result.h"

namespace velvane::builder::levelfile {

// As readFile(path) with its default cap, the same record or the same reason.
vv::Result<common::CustomLevel> readFileCached(const std::filesystem::path& path);

} // namespace velvane::builder::levelfile
