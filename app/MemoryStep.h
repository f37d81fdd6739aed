#pragma once
// The scripted player's "memory" step: {"memory": "start"} logs the resident memory of the
// process now and at its peak so far (VmRSS and VmHWM of /proc/self/status), and what the
// heap holds in use, in one line:
//   memory: start VmRSS 183.2 MB, VmHWM 190.1 MB, heap 71.3 MB
// Soak runs (tools/memory-soak) compare two such lines of one run; the heap figure tells a
// leak (it grows) from freed memory the process keeps (it does not). Where the figures cannot
// be read it logs why instead. It never fails the script.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace velvane::app {

struct ResidentMemory {
    double megabytes = 0;     // VmRSS
    double peakMegabytes = 0; // VmHWM
    double heapMegabytes = 0; // allocated and not freed
};

vv::Result<ResidentMemory> residentMemory();

// "" when the argument is a label, else what it wants.
std::string validateMemoryStep(const nlohmann::json& argument);

// Logs the line; always returns "".
std::string logMemory(const nlohmann::json& argument);

} // namespace velvane::app
