#pragma once
// One language's table of texts, read from its JSON file: an object of id → text. Whatever is
// wrong with the file is a problem line "FILE:LINE:COLUMN: what" and leaves the entry (or the
// whole table) out, so the reader falls back to the reference language there. Checked against
// a reference table, ids it lacks, ids it does not know and placeholders that differ are
// problems too.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LocaleText.h"

namespace vv {

struct LocaleTable {
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> problems;
    std::set<std::string, std::less<>> written; // every id the file has, kept or not
    bool readable = false;                      // an object of entries, whatever they hold
};

LocaleTable parseLocaleTable(std::string_view json, std::string_view fileName, PluralRule rule);

// Drops from `table` the entries the reference does not know or whose placeholders differ,
// and notes every reference id the table lacks.
void checkLocaleTable(LocaleTable& table, const LocaleTable& reference, std::string_view json,
                      std::string_view fileName, PluralRule rule, PluralRule referenceRule);

} // namespace vv
