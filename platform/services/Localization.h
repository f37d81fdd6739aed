#pragma once
// The interface language and its texts, by id. Two languages exist, "English" and "Russian";
// each has a table <Name>.json in the locale folder (only these two names ever become file
// names). The service starts on the default language: "Russian" when the system locale
// (LC_ALL, LC_MESSAGES, LANG, the first one set) starts with "ru", else "English".
//
// Tables are read on first use; every problem in a file is one warning line naming the file
// and the position, and English (the reference) stands in for what is wrong, so a label is
// never blank: an id no table has shows as itself. The tables are shared; the current
// language belongs to the thread (each engine runs on one thread and keeps its own).
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/LocaleText.h"

namespace vv {

class Localization {
public:
    static constexpr std::string_view kEnglish = "English";
    static constexpr std::string_view kRussian = "Russian";

    // The folder of the tables: $VELVANE_ASSETS/locale, else the source tree's assets/locale.
    // Setting it forgets the tables read so far.
    static void setFolder(std::filesystem::path folder);

    // False, and nothing changes, for a name other than the two.
    static bool setLanguage(std::string_view name);
    static std::string_view language();
    static std::string defaultLanguage();

    // The text of `id` in the current language with its values put in ("{0}", "{0|...}").
    static std::string text(std::string_view id, std::span<const std::string> values = {});
    static std::string text(std::string_view id, std::initializer_list<std::string> values) {
        return text(id, std::span<const std::string>(values.begin(), values.size()));
    }
    // The pattern `id` shows in the current language (English standing in), or none when no
    // table has it; valid until the folder is set again (`tablesRead` counts the readings).
    struct Pattern {
        const std::string* text = nullptr;
        PluralRule rule = PluralRule::English;
        bool plain = false; // no placeholders: shown as it is
    };
    static Pattern pattern(std::string_view id);
    static unsigned tablesRead();
    // 0 English, 1 Russian.
    static int languageIndex();

    // Whether the table of `language` has its own text for `id` (no stand-in).
    static bool hasText(std::string_view language, std::string_view id);
    // Every id of the English table, in order.
    static std::vector<std::string> ids();

    // Invoked after this thread's language changed, after its labels (LocalizedText) are
    // relabelled. Each thread has its own: a listener hears only the thread it subscribed on.
    static Event<>& changed();

    // Back to the default language and the default folder, tables unread (tests).
    static void reset();
};

} // namespace vv
