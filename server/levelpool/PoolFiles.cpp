/*
 * Maps numbers to paths in the pool's folder and does the file work on them. open makes the folder
 * tree first, and the object it returns holds nothing but the root path. Renames are followed by a
 * sync of the folders they touch. scan walks the folders back into numbers, clearing out or
 * setting aside what does not fit.
 */
#include "server/levelpool/PoolFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/storage/AtomicFile.h"
#include "server/levelpool/UploadCheck.h"

namespace velvane::levelpool {
namespace fs = std::filesystem;
namespace {

// A rename lives in the folder's entry, so it is the folder that must be synced to survive a power
// loss. This is best effort: a folder that cannot be opened is passed over.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The shortest name is one digit and ".jpg", 5 characters. The cap of 22 leaves 18 digits, which
// fit a long long, so the sum below cannot overflow.
std::optional<long long> waitingId(const std::string& name) {
    if (name.size() < 5 || !name.ends_with(".jpg") || name.size() > 22) return std::nullopt;
    long long id = 0;
    for (const char c : name.substr(0, name.size() - 4)) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

} // namespace

vv::Result<PoolFiles> PoolFiles::open(const fs::path& folder) {
    // Parents are made too, so previews comes with previews/waiting. Folders that exist already
    // are no error.
    for (const char* sub : {"levels", "previews/waiting", "aside", "measures", "proofs"}) {
        std::error_code ec;
        fs::create_directories(folder / sub, ec);
        if (ec) return vv::fail((folder / sub).string() + ": cannot make the folder: " + ec.message());
    }
    return PoolFiles(folder);
}

fs::path PoolFiles::level(long long number) const { return m_folder / "levels" / levelName(number); }
fs::path PoolFiles::picture(long long number) const { return m_folder / "previews" / pictureName(number); }
fs::path PoolFiles::measure(long long number) const {
    return m_folder / "measures" / (std::to_string(number) + ".json");
}
fs::path PoolFiles::proof(long long number) const { return m_folder / "proofs" / (std::to_string(number) + ".ride"); }
fs::path PoolFiles::waiting(long long id) const { return m_folder / "previews/waiting" / (std::to_string(id) + ".jpg"); }

vv::Result<void> PoolFiles::write(const fs::path& path, std::string_view bytes) const {
    return vv::writeFileAtomic(path, bytes);
}

// rename replaces an existing target and works within one file system. The target's folder is
// synced first, so the new name is on disk before the loss of the old one is forced there.
vv::Result<void> PoolFiles::move(const fs::path& from, const fs::path& to) const {
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return vv::fail(from.string() + ": cannot rename to " + to.string() + ": " + std::strerror(errno));
    syncFolder(to.parent_path());
    if (from.parent_path() != to.parent_path()) syncFolder(from.parent_path());
    return {};
}

// An empty file gives an empty string; nothing is returned when the file cannot be opened.
std::optional<std::string> PoolFiles::read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PoolFiles::remove(const fs::path& path) const {
    std::error_code ec;
    fs::remove(path, ec);
}

fs::path PoolFiles::setAside(const fs::path& path) const {
    fs::path target = m_folder / "aside" / path.filename();
    // With a.json taken the next tries are a.json.1, then a.json.2, so earlier finds are kept.
    for (int i = 1; fs::exists(target); ++i) target = m_folder / "aside" / (path.filename().string() + "." + std::to_string(i));
    (void)move(path, target);
    return target;
}

PoolFiles::Found PoolFiles::scan() const {
    Found found;
    // take stores the number and says whether the name was understood; a refused name goes to
    // aside. A folder that cannot be opened counts as empty.
    const auto walk = [&](const fs::path& folder, auto&& take) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            // Needed for previews, which holds the waiting folder.
            if (entry.is_directory()) continue;
            // Deleted whatever their age, so a scan must not overlap a write that uses such a
            // name.
            if (name.ends_with(".tmp")) {
                remove(entry.path());
                continue;
            }
            if (!take(name)) found.strays.push_back(setAside(entry.path()).string());
        }
    };
    walk(m_folder / "levels", [&](const std::string& name) {
        const auto n = numberOfName(name, "json");
        if (n) found.levels.push_back(*n);
        return n.has_value();
    });
    walk(m_folder / "previews", [&](const std::string& name) {
        const auto n = numberOfName(name, "jpg");
        if (n) found.pictures.push_back(*n);
        return n.has_value();
    });
    walk(m_folder / "previews/waiting", [&](const std::string& name) {
        const auto id = waitingId(name);
        if (id) found.waiting.push_back(*id);
        return id.has_value();
    });
    return found;
}

} // namespace velvane::levelpool
