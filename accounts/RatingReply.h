#pragma once
// How the rating client reads a reply body: a JSON object is a reply, a failure exactly when
// it has a member "error"; anything else (an HTML page, a cut or empty text, an array) is a
// failure carrying the text as its "error" (bytes that are not UTF-8 replaced). Reply texts are untrusted: forLog() makes one fit
// a log line (control characters escaped, at most kLogBytes of it).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace velvane::accounts {

using Json = nlohmann::ordered_json;

inline constexpr size_t kLogBytes = 2048;

struct RatingReply {
    bool success = false;
    bool isObject = false; // false: the text was no JSON object
};

// Fills object with the parsed reply, or with {"error": text} when it is none.
RatingReply readReply(const std::string& text, Json& object);
// A login or registration reply's session key: a string as it is, an integer in decimal;
// nothing for any other "result".
std::optional<std::string> sessionKeyOf(const Json& reply);
// A board entry the screens can show: an object with a string "login", an integer "position"
// and a number "rating".
bool isRankEntry(const Json& entry);
// A refusal's code: the string "error" of a reply object, else empty.
std::string errorCodeOf(const Json& reply);
std::string forLog(std::string_view text);
// A reply object as a log line: compact, fitted by forLog; replyLine adds " True" or " False".
std::string replyText(const Json& reply);
std::string replyLine(const Json& reply, bool success);
// The JSON writer's indented form (two spaces a level); text that is not UTF-8 is replaced.
std::string indented(const Json& value);

} // namespace velvane::accounts
