#include "platform/core/FileText.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace vv {

Result<std::string> readFileText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(status)) return fail(path.string() + ": is a folder, not a file");
    // A FIFO or a device would block the reader or never end.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail(path.string() + ": is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(path.string() + ": cannot be read");
    // Checked on the open file, and again while reading: the file may grow in between.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::string tooLarge =
        path.string() + ": larger than " + std::to_string(maxBytes) + " bytes, refused without reading";
    if (!ec && size > maxBytes) return fail(tooLarge);
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (text.size() + static_cast<std::uintmax_t>(in.gcount()) > maxBytes) return fail(tooLarge);
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return fail(path.string() + ": cannot be read");
    return text;
}

} // namespace vv
