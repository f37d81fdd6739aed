#include "platform/services/LocaleTable.h"

#include <nlohmann/json.hpp>

namespace vv {
namespace {

// "LINE:COLUMN" of a byte offset, both from 1; columns count bytes.
std::string position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// An id as JSON writes it: quoted, control characters escaped, so a problem stays one line.
std::string quoted(const std::string& id) { return nlohmann::json(id).dump(); }

// Where the entry of `id` is written, as near as the text shows it: its key, else the start.
std::string positionOfId(std::string_view text, const std::string& id) {
    const std::size_t at = text.find(quoted(id));
    return position(text, at == std::string_view::npos ? 0 : at);
}

std::string problem(std::string_view fileName, const std::string& where, std::string_view what) {
    std::string line(fileName);
    line += ":" + where + ": ";
    line += what;
    return line;
}

} // namespace

LocaleTable parseLocaleTable(std::string_view json, std::string_view fileName, PluralRule rule) {
    LocaleTable table;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The byte is one past where the reader stopped.
        table.problems.push_back(problem(fileName, position(json, e.byte == 0 ? 0 : e.byte - 1),
                                         "not a JSON text (" + std::string(e.what()) + ")"));
        return table;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double: the reader says which, not where.
        table.problems.push_back(problem(fileName, "1:1", "not a JSON text (" + std::string(e.what()) + ")"));
        return table;
    }
    if (!root.is_object()) {
        table.problems.push_back(problem(fileName, "1:1", "not an object of id to text"));
        return table;
    }
    table.readable = true;
    for (const auto& [id, value] : root.items()) {
        table.written.insert(id);
        if (!value.is_string()) {
            table.problems.push_back(problem(fileName, positionOfId(json, id), "the text of " + quoted(id) + " is no string"));
            continue;
        }
        const auto& text = value.get_ref<const std::string&>();
        if (!placeholdersOf(text, rule)) {
            table.problems.push_back(
                problem(fileName, positionOfId(json, id), "the text of " + quoted(id) + " has a malformed placeholder"));
            continue;
        }
        table.texts.emplace(id, text);
    }
    return table;
}

void checkLocaleTable(LocaleTable& table, const LocaleTable& reference, std::string_view json,
                      std::string_view fileName, PluralRule rule, PluralRule referenceRule) {
    // A file that could not be read at all has said so in one line.
    if (!table.readable) return;
    for (auto it = table.texts.begin(); it != table.texts.end();) {
        const auto known = reference.texts.find(it->first);
        std::string what;
        if (known == reference.texts.end())
            what = "unknown id " + quoted(it->first);
        else if (placeholdersOf(it->second, rule) != placeholdersOf(known->second, referenceRule))
            what = "the placeholders of " + quoted(it->first) + " differ from the reference";
        if (what.empty()) {
            ++it;
            continue;
        }
        table.problems.push_back(problem(fileName, positionOfId(json, it->first), what));
        it = table.texts.erase(it);
    }
    for (const auto& [id, text] : reference.texts)
        if (!table.written.contains(id))
            table.problems.push_back(problem(fileName, position(json, json.size()), "no text for id " + quoted(id)));
}

} // namespace vv
