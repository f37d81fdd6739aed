/*
 * Turns reply bodies into JSON objects, picks single members out of them and writes JSON back as
 * text for the log and for requests. readReply() leaves an object behind even for unreadable text,
 * so a handler can look up members right away.
 */
#include "accounts/RatingReply.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace velvane::accounts {

RatingReply readReply(const std::string& text, Json& object) {
    object = Json::parse(text, nullptr, false);
    if (!object.is_object()) {
        // Bytes that are not UTF-8 become U+FFFD, so that writing the object out cannot fail.
        object = Json::object();
        // dump() writes the text as a quoted JSON string with bad bytes replaced, and parsing that
        // gives the repaired string: the body oops ends as {"error": "oops"}.
        object["error"] = Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
        return {false, false};
    }
    return {!object.contains("error"), true};
}

std::optional<std::string> sessionKeyOf(const Json& reply) {
    const auto it = reply.find("result");
    if (it == reply.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    return std::nullopt;
}

bool isRankEntry(const Json& e) {
    // contains() must precede each [] because e is const, and reading a missing member that way is
    // undefined.
    return e.is_object() && e.contains("login") && e["login"].is_string() && e.contains("position") &&
           e["position"].is_number_integer() && e.contains("rating") && e["rating"].is_number();
}

std::string errorCodeOf(const Json& reply) {
    const auto error = reply.is_object() ? reply.find("error") : reply.end();
    // For a value that is no object, error equals reply.end() and is not dereferenced.
    return error != reply.end() && error->is_string() ? error->get<std::string>() : std::string();
}

std::string forLog(std::string_view text) {
    std::string out;
    // The limit counts bytes before escaping, so the result can be longer. A text of 3000 bytes
    // keeps its first 2048 and ends in "... (3000 bytes)".
    const std::string_view kept = text.substr(0, kLogBytes);
    // As unsigned char, UTF-8 bytes above 127 are kept; as negative values they would pass the
    // test for control characters.
    for (unsigned char c : kept) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (kept.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string replyText(const Json& reply) { return forLog(reply.dump(-1, ' ', false, Json::error_handler_t::replace)); }

std::string replyLine(const Json& reply, bool success) { return replyText(reply) + (success ? " True" : " False"); }

std::string indented(const Json& value) { return value.dump(2, ' ', false, Json::error_handler_t::replace); }

} // namespace velvane::accounts
