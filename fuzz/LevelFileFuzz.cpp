// The level file: any text gives a level or a reason, a level the reader accepts is written
// back by the writer to text that reads as the same record, bit for bit, and a record with any
// bytes for names is written as a level.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "builder/levelfile/LevelFile.h"
#include "fuzz/Check.h"

using velvane::common::CustomLevel;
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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The writer: whatever bytes a name holds, what it writes is a level. A name's first bytes
    // are enough, and keep the check from costing more than the reading.
    const std::string name(text.substr(0, 256));
    CustomLevel named;
    named.LevelName = name;
    named.modules.emplace_back(name, vv::Vector3{}, vv::Vector3{}, vv::Vector3::one());
    named.AmountModules = 1;
    FUZZ_CHECK(levelfile::fromJson(levelfile::toJson(named)));

    const auto read = levelfile::fromJson(text);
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
