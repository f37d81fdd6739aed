// The keyed level file and its root names: any text gives a level or a reason, an accepted
// level holds "ModulesCount" modules, written back as keys it reads as the same record, and a
// root name either stays a plain file name inside QuickSave or is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "builder/levelfile/KeyedLevelFile.h"
#include "fuzz/Check.h"

namespace levelfile = velvane::builder::levelfile;

namespace {

nlohmann::json vectorJson(vv::Vector3 v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto path = levelfile::keyedFile("/p", text.substr(0, 256));
    if (path) {
        FUZZ_CHECK(path->parent_path() == std::filesystem::path("/p/QuickSave"));
        FUZZ_CHECK(path->lexically_normal() == *path);
    }

    const auto read = levelfile::fromKeyedJson(text);
    if (!read) {
        FUZZ_CHECK(!read.reason().empty());
        return 0;
    }
    FUZZ_CHECK(read->modules.size() == static_cast<std::size_t>(read->AmountModules));
    nlohmann::json keys = {{"ModulesCount", read->AmountModules}};
    for (std::size_t i = 0; i < read->modules.size(); ++i) {
        const std::string index = std::to_string(i);
        keys["module" + index] = read->modules[i].name;
        keys["pos_module" + index] = vectorJson(read->modules[i].pos);
        keys["rot_module" + index] = vectorJson(read->modules[i].rot);
    }
    const auto again = levelfile::fromKeyedJson(keys.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->modules.size() == read->modules.size());
    for (std::size_t i = 0; i < read->modules.size(); ++i) {
        FUZZ_CHECK(again->modules[i].pos == read->modules[i].pos);
        FUZZ_CHECK(again->modules[i].rot == read->modules[i].rot);
    }
    return 0;
}
