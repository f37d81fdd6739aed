/*
 * Checks and cuts up text from the pool with plain functions that share no state.
 */
#include "sharing/PoolReplies.h"

namespace velvane::sharing {
namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::optional<long long> parseCount(std::string_view reply) {
    while (!reply.empty() && space(reply.front())) reply.remove_prefix(1);
    while (!reply.empty() && space(reply.back())) reply.remove_suffix(1);
    // Measured after the trim. Nine digits keep n at 999999999 or less, and a sign fails the digit
    // test below.
    if (reply.empty() || reply.size() > 9) return std::nullopt;
    long long n = 0;
    for (const char c : reply) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::vector<std::string> splitList(std::string_view reply) {
    std::vector<std::string> names;
    // Text after the last line feed is dropped: "a\nb\nc" gives "a" and "b". An empty line gives
    // an empty name.
    for (auto end = reply.find('\n'); end != std::string_view::npos; end = reply.find('\n')) {
        names.emplace_back(reply.substr(0, end));
        reply.remove_prefix(end + 1);
    }
    return names;
}

bool isStorableLevelName(std::string_view name) {
    constexpr std::string_view ext = ".json";
    // The length test comes first so that the subtraction cannot wrap; ".json" alone has no stem
    // and is refused.
    if (name.size() > 100 || name.size() <= ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
    const std::string_view stem = name.substr(0, name.size() - ext.size());
    for (const char c : stem)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    if (stem.rfind("MyLevel_", 0) == 0) return false;
    return true;
}

std::string withoutJson(std::string name) {
    // Each search starts afresh, so an ending formed by a removal goes too: "a.js.jsonon" becomes
    // "a.json", then "a".
    for (auto at = name.find(".json"); at != std::string::npos; at = name.find(".json")) name.erase(at, 5);
    return name;
}

} // namespace velvane::sharing
