// The rating client's reply reader on any text: a reply is a failure exactly when it is no
// JSON object or has a member "error"; whatever it read writes out again without throwing,
// and the session key and the log line of any reply are safe to take.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "accounts/RatingReply.h"
#include "fuzz/Check.h"

using namespace velvane::accounts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json reply;
    const RatingReply read = readReply(text, reply);

    const Json parsed = Json::parse(text, nullptr, false);
    FUZZ_CHECK(read.isObject == parsed.is_object());
    FUZZ_CHECK(read.success == (parsed.is_object() && !parsed.contains("error")));
    FUZZ_CHECK(reply.is_object());
    if (!read.isObject) FUZZ_CHECK(reply.size() == 1 && reply["error"].is_string());

    const std::string written = indented(reply);
    FUZZ_CHECK(Json::parse(written, nullptr, false).is_object());
    const auto key = sessionKeyOf(reply);
    if (key) FUZZ_CHECK(reply["result"].is_string() || reply["result"].is_number_integer());

    const std::string line = forLog(text);
    for (unsigned char c : line) FUZZ_CHECK(c >= 0x20 && c != 0x7f);
    FUZZ_CHECK(line.size() <= 4 * kLogBytes + 32);
    return 0;
}
