#pragma once
// Test seam under the settings store: a SQLite file layer over the default one that makes the
// nth write, sync or read from now fail with an I/O error (or a full disk, for writes and
// syncs), as a failing disk would.
// Only tests and tools link it (vv_storage_faults); until installFaultVfs() SQLite's own layer
// serves every file and the game's path is untouched. Counts every call, faults or not.
namespace vv::backend {

enum class DiskCall { Write, Sync, Read };
enum class DiskFailure { IoError, Full };

struct DiskFault {
    DiskCall call;
    long nth; // 1 = the next call of that kind
    DiskFailure failure; // a read fails with an I/O error whatever is asked
    bool lasting = false; // every call from the nth on fails, as a disk that stays full
};

// Makes the layer SQLite's default; stores opened afterwards go through it. Idempotent.
void installFaultVfs();
void setDiskFault(DiskFault fault);
void clearDiskFault();
// Calls of that kind through the layer since it was installed.
long diskCalls(DiskCall call);

} // namespace vv::backend
