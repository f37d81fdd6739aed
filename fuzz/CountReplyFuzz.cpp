// The level pool's count: any bytes give a count or nothing; a count is what the digits say,
// below 10^9, and only digits with white space around them are read as one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include "sharing/PoolReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const auto count = velvane::sharing::parseCount(reply);
    if (!count) return 0;
    FUZZ_CHECK(*count >= 0 && *count < 1000000000LL);
    const auto first = reply.find_first_not_of(" \t\r\n"), last = reply.find_last_not_of(" \t\r\n");
    FUZZ_CHECK(first != std::string_view::npos);
    const std::string_view digits = reply.substr(first, last - first + 1);
    FUZZ_CHECK(digits.find_first_not_of("0123456789") == std::string_view::npos);
    FUZZ_CHECK(std::stoll(std::string(digits)) == *count);
    return 0;
}
