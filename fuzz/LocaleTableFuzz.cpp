// The locale table reader: any text gives a table and problem lines, never a crash. Each line
// names the file and a LINE:COLUMN position; every text kept has well-formed placeholders
// and formats; checked against itself read as English, a kept Russian text has the
// reference's placeholders, and an id the reference has that is not kept is named in a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Check.h"
#include <nlohmann/json.hpp>

#include "platform/services/LocaleTable.h"

using vv::LocaleTable;
using vv::PluralRule;

namespace {

bool namesFileAndPosition(const std::string& line) {
    constexpr std::string_view file = "fuzz.json:";
    if (line.rfind(file, 0) != 0) return false;
    std::size_t at = file.size();
    for (int part = 0; part < 2; ++part) {
        const std::size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
        if (at == digits || at >= line.size() || line[at] != ':') return false;
        ++at;
    }
    return true;
}

void checkKept(const LocaleTable& table, PluralRule rule) {
    const std::string values[] = {"1", "22", "x"};
    for (const auto& [id, text] : table.texts) {
        FUZZ_CHECK(table.written.contains(id));
        FUZZ_CHECK(vv::placeholdersOf(text, rule).has_value());
        (void)vv::formatText(text, values, rule);
    }
    for (const std::string& line : table.problems) FUZZ_CHECK(namesFileAndPosition(line));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const LocaleTable reference = vv::parseLocaleTable(json, "fuzz.json", PluralRule::English);
    checkKept(reference, PluralRule::English);
    FUZZ_CHECK(reference.readable || (reference.texts.empty() && reference.problems.size() == 1));

    LocaleTable russian = vv::parseLocaleTable(json, "fuzz.json", PluralRule::Russian);
    vv::checkLocaleTable(russian, reference, json, "fuzz.json", PluralRule::Russian, PluralRule::English);
    checkKept(russian, PluralRule::Russian);
    for (const auto& [id, text] : russian.texts) {
        const auto known = reference.texts.find(id);
        FUZZ_CHECK(known != reference.texts.end());
        FUZZ_CHECK(vv::placeholdersOf(text, PluralRule::Russian) == vv::placeholdersOf(known->second, PluralRule::English));
    }
    if (russian.readable)
        for (const auto& [id, text] : reference.texts)
            if (!russian.texts.contains(id)) {
                bool named = false;
                for (const std::string& line : russian.problems) named = named || line.find(nlohmann::json(id).dump()) != std::string::npos;
                FUZZ_CHECK(named);
            }
    return 0;
}
