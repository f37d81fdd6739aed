/*
 * Walks a pattern once from left to right and hands each placeholder to a callback, so checking a
 * pattern and filling it in accept the same syntax. placeholdersOf gathers the indices from that
 * walk; formatText copies the literal stretches between placeholders and puts a value or a plural
 * form in each gap. Nothing is kept between calls, and a malformed pattern is told by the return
 * value.
 */
#include "platform/services/LocaleText.h"

#include <charconv>
#include <vector>

namespace vv {
namespace {

struct Placeholder {
    std::size_t begin = 0, end = 0; // [begin, end) in the pattern, braces included
    int index = 0;
    // Views into the pattern, so a Placeholder must not outlive it. Empty for a plain "{0}".
    std::vector<std::string_view> forms;
};

// The placeholder that opens at `at` ("{"), or nothing when it is malformed.
std::optional<Placeholder> placeholderAt(std::string_view pattern, std::size_t at) {
    const std::size_t close = pattern.find('}', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inside = pattern.substr(at + 1, close - at - 1);
    // Placeholders do not nest: in "{0|a{1}}" the first "}" ends the search, and the "{" found
    // before it rejects the whole.
    if (inside.find('{') != std::string_view::npos) return std::nullopt;
    Placeholder p{at, close + 1, 0, {}};
    const std::size_t bar = inside.find('|');
    const std::string_view digits = inside.substr(0, bar);
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), p.index);
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) return std::nullopt;
    if (bar == std::string_view::npos) return p;
    std::string_view rest = inside.substr(bar + 1);
    for (;;) {
        const std::size_t next = rest.find('|');
        // Empty forms are kept and counted: "{0|a||c}" gives "a", "" and "c".
        p.forms.push_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
    }
    return p;
}

std::size_t formFor(const std::string& value, PluralRule rule) {
    long long n = 0;
    const auto parsed = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must parse: "1.5" stops at the point and a number too large for long long
    // fails, so both take the last form.
    const bool integer = parsed.ec == std::errc() && parsed.ptr == value.data() + value.size();
    const std::size_t last = static_cast<std::size_t>(pluralForms(rule) - 1);
    if (!integer) return last;
    const long long a = n < 0 ? -n : n;
    if (rule == PluralRule::English) return a == 1 ? 0 : 1;
    // Under the Russian rule 21 takes form 0 but 11 falls through to form 2; 23 takes form 1 but
    // 13 takes form 2.
    if (a % 10 == 1 && a % 100 != 11) return 0;
    if (a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 12 || a % 100 > 14)) return 1;
    return 2;
}

// Calls `each` for every placeholder in order; false when the pattern is malformed.
template <class Each>
bool scan(std::string_view pattern, PluralRule rule, Each&& each) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = pattern.find_first_of("{}", from);
        if (open == std::string_view::npos) return true;
        if (pattern[open] == '}') return false;
        const auto p = placeholderAt(pattern, open);
        // The number of forms is checked here, which keeps the index from formFor inside p.forms
        // when formatText uses it.
        if (!p || (!p->forms.empty() && static_cast<int>(p->forms.size()) != pluralForms(rule))) return false;
        each(*p);
        from = p->end;
    }
}

} // namespace

int pluralForms(PluralRule rule) { return rule == PluralRule::English ? 2 : 3; }

std::optional<std::set<int>> placeholdersOf(std::string_view pattern, PluralRule rule) {
    std::set<int> used;
    if (!scan(pattern, rule, [&](const Placeholder& p) { used.insert(p.index); })) return std::nullopt;
    return used;
}

std::string formatText(std::string_view pattern, std::span<const std::string> values, PluralRule rule) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t copied = 0;
    const bool wellFormed = scan(pattern, rule, [&](const Placeholder& p) {
        out.append(pattern.substr(copied, p.begin - copied));
        copied = p.end;
        if (p.index >= static_cast<int>(values.size())) {
            out.append(pattern.substr(p.begin, p.end - p.begin));
            return;
        }
        const std::string& value = values[static_cast<std::size_t>(p.index)];
        if (p.forms.empty())
            out.append(value);
        else
            out.append(p.forms[formFor(value, rule)]);
    });
    // The walk can fail after earlier placeholders were already written, so the partial result is
    // dropped.
    if (!wellFormed) return std::string(pattern);
    out.append(pattern.substr(copied));
    return out;
}

} // namespace vv
