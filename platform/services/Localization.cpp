/*
 * Looks up interface texts by id in two lazily read tables, with English standing in for what the
 * current language lacks. The folder and the tables are one State for the process, while the
 * language and its change event are a Current for each thread. A lookup goes from the thread's
 * language through tableOf to the cached table, and the first use reads the file, checks it and
 * logs its problems. Changing the language rewrites the thread's labels and then tells its
 * listeners; changing the folder drops the tables and raises a count by which labels notice that
 * their cached texts are stale.
 */
#include "platform/services/Localization.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/services/LocaleTable.h"
#include "platform/services/detail/LabelRegistry.h"

namespace vv {
namespace {

constexpr std::uintmax_t kMaxTableBytes = 1 << 20;

std::filesystem::path defaultFolder() {
    const char* assets = std::getenv("VELVANE_ASSETS");
    const std::filesystem::path root = assets && *assets ? std::filesystem::path(assets)
                                                         : std::filesystem::path(VV_DEFAULT_ASSETS_DIR);
    return root / "locale";
}

PluralRule ruleOf(std::string_view language) {
    return language == Localization::kRussian ? PluralRule::Russian : PluralRule::English;
}

struct State {
    std::filesystem::path folder = defaultFolder();
    std::optional<LocaleTable> english, russian;
    // Starts at 1 because a label starts with 0, so its first write finds a difference. It goes up
    // when the folder is set, not when a file is read.
    unsigned tablesRead = 1;
    // Recursive because russian() calls english() while it already holds the lock.
    std::recursive_mutex loading; // engines on several threads may read a table first at once
};

State& state() {
    static State s;
    return s;
}

// The language of this thread's engine and who listens for its changes: engines on other
// threads keep theirs.
struct Current {
    std::string language = Localization::defaultLanguage();
    int index = language == Localization::kRussian ? 1 : 0;
    Event<> changed;
};

Current& current() {
    thread_local Current c;
    return c;
}

void logProblems(const LocaleTable& table) {
    for (const std::string& line : table.problems) log::warning(line);
}

LocaleTable readTable(std::string_view language, const LocaleTable* reference) {
    const std::string fileName = std::string(language) + ".json";
    const std::filesystem::path path = state().folder / fileName;
    const Result<std::string> json = readFileText(path, kMaxTableBytes);
    // An unreadable file gives an empty table with one problem line. The caller caches it like any
    // other, so the file is not tried again, nor the warning repeated, until the folder is set.
    if (!json) {
        LocaleTable missing;
        missing.problems.push_back(path.string() + ":1:1: " + json.reason());
        return missing;
    }
    LocaleTable table = parseLocaleTable(*json, path.string(), ruleOf(language));
    if (reference) checkLocaleTable(table, *reference, *json, path.string(), ruleOf(language), PluralRule::English);
    return table;
}

const LocaleTable& english() {
    State& s = state();
    const std::lock_guard hold(s.loading);
    if (!s.english) {
        s.english = readTable(Localization::kEnglish, nullptr);
        logProblems(*s.english);
    }
    return *s.english;
}

const LocaleTable& russian() {
    State& s = state();
    const std::lock_guard hold(s.loading);
    if (!s.russian) {
        // The English table is read first, as the reference whose ids and placeholders the Russian
        // one must match; entries that fail the check are gone before any lookup sees them.
        s.russian = readTable(Localization::kRussian, &english());
        logProblems(*s.russian);
    }
    return *s.russian;
}

const LocaleTable* tableOf(std::string_view language) {
    if (language == Localization::kEnglish) return &english();
    if (language == Localization::kRussian) return &russian();
    return nullptr;
}

} // namespace

// Destroys both tables, so pointers from pattern() and references to the tables end here. Labels
// are not rewritten: they keep their text until their next write, which sees the new count.
void Localization::setFolder(std::filesystem::path folder) {
    State& s = state();
    s.folder = std::move(folder);
    s.english.reset();
    s.russian.reset();
    ++s.tablesRead;
}

bool Localization::setLanguage(std::string_view name) {
    if (name != kEnglish && name != kRussian) return false;
    State& s = state();
    Current& c = current();
    if (c.language == name) return true;
    // Language and index change together and before the relabelling, because a label picks its
    // cache slot by the index but fetches its pattern through the current language.
    c.language = std::string(name);
    c.index = name == kRussian ? 1 : 0;
    detail::relabelAll(c.index, s.tablesRead);
    // Comes last so that listeners find the labels already in the new language.
    c.changed.invoke();
    return true;
}

std::string_view Localization::language() { return current().language; }

std::string Localization::defaultLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides alone: with LC_ALL=C and LANG=ru_RU.UTF-8
        // the result is English.
        if (value && *value) return std::string_view(value).starts_with("ru") ? std::string(kRussian) : std::string(kEnglish);
    }
    return std::string(kEnglish);
}

std::string Localization::text(std::string_view id, std::span<const std::string> values) {
    const std::string_view language = current().language;
    // tableOf gives null for names other than the two, but the current language comes only from
    // defaultLanguage or setLanguage, which admit no others.
    const LocaleTable& own = *tableOf(language);
    if (const auto it = own.texts.find(id); it != own.texts.end()) return formatText(it->second, values, ruleOf(language));
    const LocaleTable& reference = english();
    if (const auto it = reference.texts.find(id); it != reference.texts.end())
        return formatText(it->second, values, PluralRule::English);
    return std::string(id);
}

Localization::Pattern Localization::pattern(std::string_view id) {
    const std::string_view language = current().language;
    const LocaleTable& own = *tableOf(language);
    const LocaleTable* from = &own;
    auto it = own.texts.find(id);
    if (it == own.texts.end()) {
        from = &english();
        it = from->texts.find(id);
        if (it == from->texts.end()) return {};
    }
    // The rule follows the table the text came from. An English plural has two forms and would
    // count as malformed under the Russian rule, so it would show with its braces.
    const PluralRule rule = from == &own ? ruleOf(language) : PluralRule::English;
    return {&it->second, rule, it->second.find('{') == std::string::npos};
}

unsigned Localization::tablesRead() { return state().tablesRead; }

int Localization::languageIndex() { return current().index; }

bool Localization::hasText(std::string_view language, std::string_view id) {
    const LocaleTable* table = tableOf(language);
    return table && table->texts.contains(id);
}

std::vector<std::string> Localization::ids() {
    std::vector<std::string> all;
    for (const auto& [id, text] : english().texts) all.push_back(id);
    return all;
}

Event<>& Localization::changed() { return current().changed; }

void Localization::reset() {
    // Reads the environment again. Only the calling thread goes back to the default language; the
    // others keep theirs.
    setFolder(defaultFolder());
    current() = Current{};
}

} // namespace vv
