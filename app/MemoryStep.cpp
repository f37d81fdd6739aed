/*
 * Reads resident memory from Linux's proc file and the heap in use from the allocator, then logs
 * both under a label. A failed reading becomes a warning and the step still returns "", so it
 * measures without judging.
 */
#include "app/MemoryStep.h"

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

// Declared weak: present only in sanitizer builds, whose allocator the C library cannot see.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace velvane::app {

namespace {

// A weak function that is absent has a null address, hence the test before the call. Otherwise the
// C library's two figures are added, because large blocks mapped on their own are not counted in
// uordblks.
size_t heapInUse() {
    if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

} // namespace

vv::Result<ResidentMemory> residentMemory() {
    std::ifstream status("/proc/self/status");
    if (!status) return vv::fail("/proc/self/status cannot be read");
    ResidentMemory memory;
    bool rss = false, peak = false;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        // Lines whose second field is not a number are skipped. The figures are in kB, so 204800
        // becomes 200 MB.
        if (!(fields >> name >> kilobytes)) continue;
        if (name == "VmRSS:") memory.megabytes = kilobytes / 1024, rss = true;
        if (name == "VmHWM:") memory.peakMegabytes = kilobytes / 1024, peak = true;
    }
    // Both figures are required, so a missing one is not reported as 0 MB.
    if (!rss || !peak) return vv::fail("/proc/self/status shows no VmRSS and VmHWM");
    memory.heapMegabytes = static_cast<double>(heapInUse()) / (1024 * 1024);
    return memory;
}

std::string validateMemoryStep(const nlohmann::json& argument) {
    return argument.is_string() && !argument.get<std::string>().empty() ? "" : "wants a label";
}

std::string logMemory(const nlohmann::json& argument) {
    const std::string label = argument.get<std::string>();
    const vv::Result<ResidentMemory> memory = residentMemory();
    if (!memory) {
        vv::log::warning("memory: " + label + " unknown: " + memory.reason());
        return "";
    }
    // Only the numbers go through the fixed buffer; the label is joined afterwards and may have
    // any length.
    char figures[96];
    std::snprintf(figures, sizeof figures, " VmRSS %.1f MB, VmHWM %.1f MB, heap %.1f MB", memory->megabytes,
                  memory->peakMegabytes, memory->heapMegabytes);
    vv::log::info("memory: " + label + figures);
    return "";
}

} // namespace velvane::app
