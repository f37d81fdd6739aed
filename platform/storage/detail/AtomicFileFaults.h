#pragma once
// Test seam of writeFileAtomic: makes every atomic write fail at one step with an errno
// (ENOSPC, EIO, ...) as a full or broken disk would, until cleared. Nothing is injected unless
// a test or a tool asks; the normal path only reads one flag per step.
#include <optional>

namespace vv::detail {

enum class AtomicStep { Open, Write, Sync, Rename };

struct AtomicFault {
    AtomicStep step;
    int error; // the errno the step reports
};

void setAtomicFault(std::optional<AtomicFault> fault);

// Injects a fault while it lives.
class ScopedAtomicFault {
public:
    explicit ScopedAtomicFault(AtomicFault fault) { setAtomicFault(fault); }
    ~ScopedAtomicFault() { setAtomicFault(std::nullopt); }
    ScopedAtomicFault(const ScopedAtomicFault&) = delete;
    ScopedAtomicFault& operator=(const ScopedAtomicFault&) = delete;
};

} // namespace vv::detail
