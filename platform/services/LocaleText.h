#pragma once
// The pattern language of the locale tables. "{0}" stands for the first value; "{0|a|b|c}"
// picks a plural form by the first value's count under the language's rule (English: one |
// other; Russian: one | few | many), so a count can sit in a sentence in either language.
// A value that is no integer takes the last form.
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace vv {

enum class PluralRule { English, Russian };

// The number of forms a plural placeholder has under the rule.
int pluralForms(PluralRule rule);

// The indices a pattern uses, or nothing when a placeholder is malformed (a "{" without its
// "}", no index, a plural with the wrong number of forms, a stray "}").
std::optional<std::set<int>> placeholdersOf(std::string_view pattern, PluralRule rule);

// The pattern with its values put in. A placeholder whose value is missing shows as written;
// a malformed pattern comes back verbatim.
std::string formatText(std::string_view pattern, std::span<const std::string> values, PluralRule rule);

} // namespace vv
