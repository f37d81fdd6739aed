/*
 * Wraps SQLite's default file layer so that chosen reads, writes or syncs fail on demand. Opening
 * a file puts a small wrapper in front of the default layer's own file object, and later calls go
 * through g_methods to forwarders that hand them on to that object. Reads, writes and syncs pass
 * injected() first, which counts them and compares the count with the armed fault. The counters
 * and the fault are process-wide and have no lock, so arming a fault must not overlap with I/O on
 * another thread.
 */
#include "platform/storage/backend/FaultVfs.h"

#include <sqlite3.h>

#include <cassert>
#include <optional>

namespace vv::backend {
namespace {

// SQLite holds just a pointer to base and real() casts it back, so base must stay the first
// member.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real; // the default layer's file, in the same allocation after this one
};

// Null until installed; installFaultVfs() also uses it to tell whether it has already run.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
// Indexed by the numeric value of DiskCall, so a new kind of call needs a larger array.
long g_calls[3] = {0, 0, 0};
std::optional<DiskFault> g_fault;

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }

// Counts the call; a non-zero code when it is the one to fail.
int injected(DiskCall call) {
    const long n = ++g_calls[static_cast<int>(call)];
    if (!g_fault || g_fault->call != call) return SQLITE_OK;
    // With nth at 8 the eighth call fails and the ninth passes; a lasting fault fails the ninth
    // and later ones too.
    if (n != g_fault->nth && !(g_fault->lasting && n > g_fault->nth)) return SQLITE_OK;
    if (g_fault->failure == DiskFailure::Full) return SQLITE_FULL;
    switch (call) {
    case DiskCall::Read: return SQLITE_IOERR_READ;
    case DiskCall::Write: return SQLITE_IOERR_WRITE;
    case DiskCall::Sync: return SQLITE_IOERR_FSYNC;
    }
    return SQLITE_IOERR;
}

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    if (const int rc = injected(DiskCall::Read)) return rc;
    return real(f)->pMethods->xRead(real(f), out, amount, offset);
}
int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // An injected failure returns before the default layer is called, so the file's bytes stay as
    // they were.
    if (const int rc = injected(DiskCall::Write)) return rc;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) {
    if (const int rc = injected(DiskCall::Sync)) return rc;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return real(f)->pMethods->xUnfetch(real(f), offset, page); }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<FaultFile*>(file);
    // The room behind the wrapper exists because installFaultVfs() enlarges szOsFile.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int rc = g_real->xOpen(g_real, name, wrapped->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    wrapped->base.pMethods = wrapped->real->pMethods ? &g_methods : nullptr;
    return rc;
}

} // namespace

void installFaultVfs() {
    // A second run would find this layer as the default and wrap it around itself, so xOpen would
    // call itself without end.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    assert(g_real && g_real->iVersion >= 3);
    g_methods = {3,        xClose,      xRead,       xWrite,       xTruncate,    xSync,
                 xFileSize, xLock,      xUnlock,     xCheckReservedLock, xFileControl, xSectorSize,
                 xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch};
    // The copy keeps the default layer's other entries, so just the opening of files differs.
    g_vfs = *g_real;
    g_vfs.zName = "vv-faults";
    // SQLite allocates this many bytes per file: a 16-byte wrapper over a 120-byte file object
    // makes 136, with the real one at byte 16.
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_vfs, 1);
}

void setDiskFault(DiskFault fault) {
    // With 5 writes already counted, nth = 3 becomes 8, so the third write from here fails.
    fault.nth += g_calls[static_cast<int>(fault.call)]; // from now on
    g_fault = fault;
}

void clearDiskFault() { g_fault.reset(); }

long diskCalls(DiskCall call) { return g_calls[static_cast<int>(call)]; }

} // namespace vv::backend
