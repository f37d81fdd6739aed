// The ghost file reader: any bytes are refused or read, never a crash; what it reads holds
// frames within the coding's ranges, and encoding them again reads back the same frames. The
// input is read as it is and once more with its check sum put right, so that the frames'
// decoder sees inputs the sum would otherwise stop.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "ride/ghost/GhostTrack.h"

using namespace velvane::ride::ghost;

namespace {

std::string withSum(std::string_view body) {
    std::uint32_t h = 2166136261u;
    for (const char c : body) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    std::string out(body);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((h >> shift) & 0xff));
    return out;
}

void check(std::string_view bytes) {
    const auto read = decode(bytes);
    if (!read) {
        FUZZ_CHECK(!read.reason().empty());
        return;
    }
    FUZZ_CHECK(read->frames.size() <= kMaxFrames);
    for (const Frame& f : read->frames) {
        FUZZ_CHECK(f.stepSeconds >= 0 && f.stepSeconds <= 1);
        FUZZ_CHECK(std::isfinite(f.cart.position.x) && std::isfinite(f.rider.position.y));
    }
    const auto again = decode(encode(*read));
    FUZZ_CHECK(again && again->frames.size() == read->frames.size());
    for (std::size_t i = 0; i < read->frames.size(); ++i) {
        const Frame &a = read->frames[i], &b = again->frames[i];
        FUZZ_CHECK(a.stepSeconds == b.stepSeconds && a.cart.position == b.cart.position &&
                   a.rider.position == b.rider.position);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    check(withSum(bytes));
    return 0;
}
