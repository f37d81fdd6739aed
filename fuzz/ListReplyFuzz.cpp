// The level pool's list: any bytes split into names, and a name taken for storing stays one
// file directly inside QuickSave/ (no separator, no NUL, no dot name, no slot name).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz/Check.h"
#include "sharing/PoolReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto names = velvane::sharing::splitList(reply);
    std::size_t total = 0;
    for (const auto& name : names) total += name.size() + 1;
    FUZZ_CHECK(total <= size);
    const std::filesystem::path folder = "/data/QuickSave";
    for (const auto& name : names) {
        if (!velvane::sharing::isStorableLevelName(name)) continue;
        FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\0') == std::string::npos);
        FUZZ_CHECK(name.size() <= 100 && name.rfind("MyLevel_", 0) != 0);
        const std::filesystem::path stored = (folder / name).lexically_normal();
        FUZZ_CHECK(stored.parent_path() == folder && stored.filename() == name);
    }
    return 0;
}
