#pragma once
// The disk faults every atomic writer is tested under: each step of writeFileAtomic failing
// with a full disk and with an I/O error, and a readable name for each case.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/storage/detail/AtomicFileFaults.h"

namespace vv::test {

inline std::vector<detail::AtomicFault> atomicFaultCases() {
    std::vector<detail::AtomicFault> cases;
    for (detail::AtomicStep step : {detail::AtomicStep::Open, detail::AtomicStep::Write, detail::AtomicStep::Sync,
                                    detail::AtomicStep::Rename})
        for (int error : {ENOSPC, EIO}) cases.push_back({step, error});
    return cases;
}

inline std::string faultName(const detail::AtomicFault& fault) {
    static const char* const Steps[] = {"Open", "Write", "Sync", "Rename"};
    return std::string(Steps[static_cast<int>(fault.step)]) + (fault.error == ENOSPC ? "Enospc" : "Eio");
}

} // namespace vv::test
