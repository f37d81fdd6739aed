/*
 * Keeps two shared text maps, one filled from settings files and one from registered defaults, and
 * answers each lookup from the file values first. load reads a file and hands its text to parse,
 * which gathers the lines in a local map and merges them into the shared one at the end. Because
 * defaults sit apart, they may be registered before or after a load without overwriting what a
 * file set.
 */
#include "platform/config/Settings.h"

#include <charconv>

#include "platform/core/FileText.h"

namespace vv {
namespace {

// A carriage return counts as blank, so lines ending in CR LF read the same as lines ending in LF.
// The result is a view into the caller's text.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

} // namespace

std::map<std::string, std::string, std::less<>>& Settings::values() {
    static std::map<std::string, std::string, std::less<>> v;
    return v;
}

std::map<std::string, std::string, std::less<>>& Settings::defaults() {
    static std::map<std::string, std::string, std::less<>> d;
    return d;
}

void Settings::setDefault(std::string_view key, std::string_view value) { defaults()[std::string(key)] = value; }

SettingsLoad Settings::load(const std::filesystem::path& file, SettingsStrictness strictness) {
    std::error_code ec;
    // With an error code passed, exists does not throw; a path that cannot be examined gives false
    // and so counts as missing.
    if (!std::filesystem::exists(file, ec))
        return {SettingsLoad::Outcome::Missing, "settings file " + file.string() + " not found: using the defaults"};
    const Result<std::string> text = readFileText(file, kMaxFileBytes);
    if (!text && strictness == SettingsStrictness::Lenient)
        return {SettingsLoad::Outcome::Damaged, text.reason() + "; the file is left as it is and the defaults apply"};
    if (!text) return {SettingsLoad::Outcome::Malformed, text.reason()};
    return parse(*text, file.string(), strictness);
}

SettingsLoad Settings::parse(std::string_view text, std::string_view fileName, SettingsStrictness strictness) {
    std::map<std::string, std::string, std::less<>> parsed;
    std::string skipped; // the line numbers a lenient parse could not read
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits the line: "a = b=c" sets a to "b=c".
        const auto equals = line.find('=');
        const std::string_view key = equals == std::string_view::npos ? std::string_view() : trim(line.substr(0, equals));
        // A line without '=' has an empty key here, so this one test also covers it. An empty
        // value is accepted.
        if (key.empty() || key.find_first_of(" \t") != std::string_view::npos) {
            if (strictness == SettingsStrictness::Strict)
                return {SettingsLoad::Outcome::Malformed,
                        std::string(fileName) + ":" + std::to_string(lineNumber) + ": expected 'key = value'"};
            skipped += (skipped.empty() ? "" : ",") + std::to_string(lineNumber);
            continue;
        }
        // When a key is repeated in the file, the last line wins.
        parsed[std::string(key)] = std::string(trim(line.substr(equals + 1)));
    }
    for (auto& [key, value] : parsed) values()[key] = std::move(value);
    if (!skipped.empty())
        return {SettingsLoad::Outcome::Damaged,
                std::string(fileName) + ":" + skipped +
                    ": expected 'key = value'; the file is left as it is and the defaults apply for these lines"};
    return {SettingsLoad::Outcome::Loaded, "settings read from " + std::string(fileName)};
}

std::string Settings::getString(std::string_view key, std::string_view fallback) {
    // A key the file set to nothing is still found here, and hides its default.
    if (auto it = values().find(key); it != values().end()) return it->second;
    if (auto it = defaults().find(key); it != defaults().end()) return it->second;
    return std::string(fallback);
}

int Settings::getInt(std::string_view key, int fallback) {
    const std::string text = getString(key);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in int's range: "80" gives 80, while "80x", "+80" or an
    // empty text gives the fallback.
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty() ? value : fallback;
}

void Settings::clear() {
    values().clear();
    defaults().clear();
}

} // namespace vv
