// The level file reader: any text gives a level or a reason, and a level it accepts is
// written back by the writer to text that reads as the same record, bit for bit.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "builder/levelfile/LevelFile.h"
#include "fuzz/Check.h"

using velvane::builder::levelfile::CustomLevel;
namespace levelfile = velvane::builder::levelfile;

namespace {

bool same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool same(vv::Vector3 a, vv::Vector3 b) { return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z); }

bool same(const CustomLevel& a, const CustomLevel& b) {
    if (a.AuthorName != b.AuthorName || a.LevelName != b.LevelName || a.AmountModules != b.AmountModules ||
        a.Date != b.Date || !same(a.Length, b.Length) || a.Coins != b.Coins || a.modules.size() != b.modules.size())
        return false;
    for (size_t i = 0; i < a.modules.size(); ++i) {
        const CustomLevel::Module& m = a.modules[i];
        const CustomLevel::Module& n = b.modules[i];
        if (m.name != n.name || !same(m.pos, n.pos) || !same(m.rot, n.rot) || !same(m.scale, n.scale)) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = levelfile::fromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) {
        FUZZ_CHECK(!read.reason().empty());
        return 0;
    }
    FUZZ_CHECK(read->modules.size() == static_cast<std::size_t>(read->AmountModules));
    const auto again = levelfile::fromJson(levelfile::toJson(*read));
    FUZZ_CHECK(again);
    FUZZ_CHECK(same(*read, *again));
    return 0;
}
