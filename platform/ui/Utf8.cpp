/*
 * Counts and cuts UTF-8 by telling lead bytes from continuation bytes (10xxxxxx). Nothing is
 * validated: a code point is simply a byte that is not a continuation, plus those that follow.
 */
#include "platform/ui/Utf8.h"

namespace vv::utf8 {

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

size_t length(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

std::string_view prefix(std::string_view text, size_t maxCodePoints) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
        // Cuts at the start of the first code point too many, so the continuation bytes of the
        // last one kept stay with it.
        if (seen == maxCodePoints) return text.substr(0, i);
        ++seen;
    }
    return text;
}

void popBack(std::string& text) {
    while (!text.empty()) {
        // Removes bytes from the end up to and including a lead byte: for C3 A9, first A9, then
        // C3.
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!isContinuation(c)) return;
    }
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so multi-byte characters survive; tabs and line breaks are
        // dropped.
        if (c < 0x20 || c == 0x7F) continue;
        out.push_back(ch);
    }
    return out;
}

} // namespace vv::utf8
