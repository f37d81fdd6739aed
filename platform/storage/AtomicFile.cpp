/*
 * Replaces a file as a whole: the bytes go to a ".tmp" file beside the target, are synced, and
 * then take the target's name by a rename. A reader finds either the old content or the new, and a
 * failure before the rename leaves the target as it was. Each failing step removes the temporary
 * file and returns the system's reason. Tests can make single steps fail through setAtomicFault().
 */
#include "platform/storage/AtomicFile.h"

#include "platform/storage/detail/AtomicFileFaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace vv {
namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_faultSet{false};
std::optional<detail::AtomicFault> g_fault;

// True (with errno set) when a test asked this step to fail.
bool injected(detail::AtomicStep step) {
    if (!g_faultSet.load(std::memory_order_acquire) || !g_fault || g_fault->step != step) return false;
    errno = g_fault->error;
    return true;
}

// "<target>: cannot <step>: <the system's reason>".
Failure failure(const fs::path& path, std::string_view step, int error) {
    return fail(path.string() + ": cannot " + std::string(step) + ": " + std::strerror(error));
}

// The rename is an entry in the folder, which needs its own sync to last through a power cut.
// Errors are ignored because the file is already replaced.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, std::string_view bytes) {
    if (injected(detail::AtomicStep::Write)) return false;
    size_t written = 0;
    // write() may take only part of the bytes, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of nothing sets no errno, and the caller builds its message from it.
            if (n == 0) errno = EIO;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

namespace detail {

void setAtomicFault(std::optional<AtomicFault> fault) {
    // Stored before the flag, whose release and acquire make the fault visible to a thread that
    // sees the flag set.
    g_fault = fault;
    g_faultSet.store(fault.has_value(), std::memory_order_release);
}

} // namespace detail

Result<void> writeFileAtomic(const fs::path& path, std::string_view bytes, FileAccess access) {
    // The system would read the name only up to the NUL and write another file.
    if (path.native().find('\0') != std::string::npos) return fail("cannot write a file whose name holds a NUL byte");
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failure(path, "create the folder", ec.value());

    // The same folder means the same file system, which rename() needs. A leftover from an
    // interrupted run is removed first, since O_EXCL refuses a name that exists.
    fs::path temp = path;
    temp += ".tmp";
    ::unlink(temp.c_str());
    const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
    const int fd = injected(detail::AtomicStep::Open) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return failure(path, "create " + temp.filename().string(), errno);

    // The umask may have taken bits away from a shared file, never added any to a secret one.
    const bool ok = (access == FileAccess::Shared || ::fchmod(fd, mode) == 0) && writeAll(fd, bytes);
    if (!ok) {
        // Saved at once, because close() and unlink() may change errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return failure(path, "write", error);
    }
    // The content must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    const bool synced = !injected(detail::AtomicStep::Sync) && ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const int error = synced ? errno : syncError;
        ::unlink(temp.c_str());
        return failure(path, "sync", error);
    }
    if (injected(detail::AtomicStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return failure(path, "replace", error);
    }
    syncFolder(folder);
    return {};
}

} // namespace vv
