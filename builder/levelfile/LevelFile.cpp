/*
 * Turns a level record into JSON text and back, and reads and writes that text as files. Writing
 * appends each member to one string with the small append helpers, then hands the finished text
 * over for an atomic replace. Reading parses the whole text first, then checks each member's kind
 * before converting it, so a bad level comes back as a reason instead of an exception. A record
 * returned by fromJson holds exactly AmountModules modules.
 */
#include "builder/levelfile/LevelFile.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "builder/levelfile/JsonFields.h"
#include "platform/core/FileText.h"
#include "platform/storage/AtomicFile.h"

namespace velvane::builder::levelfile {

using common::CustomLevel;
namespace {

using ordered = nlohmann::ordered_json;
using nlohmann::json;
using detail::fitsInt;
using detail::readVector;
using detail::toFloat;

// The text is written directly, in the form ordered_json::dump gives (compact, members in
// record order, numbers by its own shortest round-trip conversion): a tree of allocations per
// module cost more than the rest of a save.
void appendNumber(std::string& out, const char* key, double v) {
    // key carries its own punctuation: ",\"y\":" with 0.5 appends ,"y":0.5 and the caller adds no
    // comma or colon.
    out += key;
    // JSON has no form for NaN or infinity, and the library's digit conversion accepts finite
    // values only.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    std::array<char, 64> buffer{};
    // Floats arrive widened to double, so a Length of 0.1f is written as 0.10000000149011612. No
    // terminator is written; the returned end gives the length.
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    out.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
}

// Printable ASCII other than quote and backslash stands as it is; anything else goes through
// the library's escaping, which also replaces bytes that are no UTF-8.
void appendString(std::string& out, const char* key, const std::string& s) {
    out += key;
    // The cast makes the range test independent of whether char is signed. An empty string counts
    // as plain and becomes two quotes.
    const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        // dump adds the surrounding quotes itself. The replace handler matters because the default
        // one throws on invalid UTF-8.
        out += ordered(s).dump(-1, ' ', false, ordered::error_handler_t::replace);
        return;
    }
    out += '"';
    out += s;
    out += '"';
}

// The brace opened by the x key is closed here, giving for example
// ,"pos":{"x":1.0,"y":0.0,"z":-2.5}.
void appendVector(std::string& out, const char* key, vv::Vector3 v) {
    out += key;
    appendNumber(out, "{\"x\":", v.x);
    appendNumber(out, ",\"y\":", v.y);
    appendNumber(out, ",\"z\":", v.z);
    out += '}';
}

// isKind is the json predicate that must hold before get<T> runs, since get throws on a mismatched
// kind. It tests the kind but not the range, so integer callers check the range first. On failure
// out is left untouched.
template <class T>
bool readMember(const json& parent, const char* name, bool (json::*isKind)() const noexcept, T& out, std::string& error) {
    const auto it = parent.find(name);
    if (it == parent.end() || !((*it).*isKind)()) {
        error = std::string("\"") + name + "\" is missing or of the wrong type";
        return false;
    }
    out = it->get<T>();
    return true;
}

} // namespace

std::string toJson(const CustomLevel& level) {
    std::string out;
    // An estimate that saves regrowth, not a limit: 200 modules reserve 40,160 bytes, and longer
    // text still grows the string.
    out.reserve(160 + level.modules.size() * 200);
    appendString(out, "{\"AuthorName\":", level.AuthorName);
    appendString(out, ",\"LevelName\":", level.LevelName);
    // Written from the field, not from modules.size(). fromJson refuses a count above the array's
    // size and drops entries beyond a smaller one, so callers keep the two equal.
    out += ",\"AmountModules\":" + std::to_string(level.AmountModules);
    appendString(out, ",\"Date\":", level.Date);
    appendNumber(out, ",\"Length\":", level.Length);
    out += ",\"Coins\":" + std::to_string(level.Coins);
    out += ",\"modules\":[";
    for (size_t i = 0; i < level.modules.size(); ++i) {
        const CustomLevel::Module& m = level.modules[i];
        if (i > 0) out += ',';
        appendString(out, "{\"name\":", m.name);
        appendVector(out, ",\"pos\":", m.pos);
        appendVector(out, ",\"rot\":", m.rot);
        appendVector(out, ",\"scale\":", m.scale);
        out += '}';
    }
    out += "]}";
    return out;
}

vv::Result<CustomLevel> fromJson(std::string_view text) {
    // Tested before parsing because the library's parser skips a UTF-8 mark silently and would
    // accept the text.
    if (detail::startsWithByteOrderMark(text)) return vv::fail("starts with a byte-order mark");
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // tests.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return vv::fail("not valid JSON");
    if (!root.is_object()) return vv::fail("not a JSON object");
    CustomLevel level;
    std::string error;
    // Readers use these members; the rest are carried when present.
    if (const auto count = root.find("AmountModules"); count != root.end() && count->is_number_integer()) {
        if (*count < 0) return vv::fail("\"AmountModules\" is negative");
        // Converting to int does not check the range: 4294967297 would narrow to 1 and pass as a
        // valid count.
        if (!fitsInt(*count)) return vv::fail("\"AmountModules\" is too large");
    }
    // A missing count, or one such as 2.0 or "2", skips the range checks above and gets its reason
    // here.
    if (!readMember(root, "AmountModules", &json::is_number_integer, level.AmountModules, error))
        return vv::fail(error);
    const auto modules = root.find("modules");
    if (modules == root.end() || !modules->is_array()) return vv::fail("\"modules\" is not an array");
    // The cast relies on negative counts having been refused above; -1 would turn into a huge
    // size.
    if (static_cast<size_t>(level.AmountModules) > modules->size())
        return vv::fail("\"AmountModules\" is " + std::to_string(level.AmountModules) + " but \"modules\" holds " +
                        std::to_string(modules->size()));
    // value() below supplies a default only for a missing key and throws on a wrong type, so the
    // types are settled first.
    for (const char* name : {"AuthorName", "LevelName", "Date"}) {
        const auto it = root.find(name);
        if (it != root.end() && !it->is_string()) return vv::fail(std::string("\"") + name + "\" is not a string");
    }
    level.AuthorName = root.value("AuthorName", "");
    level.LevelName = root.value("LevelName", "");
    level.Date = root.value("Date", "");
    if (const auto it = root.find("Length"); it != root.end()) {
        if (!toFloat(*it, level.Length)) return vv::fail("\"Length\" is not a finite number");
    }
    // Unlike Length, a Coins value that does not fit is no error; the record keeps its 0.
    if (const auto it = root.find("Coins"); it != root.end() && fitsInt(*it)) level.Coins = it->get<int>();
    // The count says how many entries a level has; entries past it are not part of it.
    for (const json& entry : *modules) {
        // Stops before looking at the entry, so with a count of 2 and three entries the third may
        // even be malformed.
        if (level.modules.size() == static_cast<size_t>(level.AmountModules)) break;
        if (!entry.is_object()) return vv::fail("a module entry is not an object");
        CustomLevel::Module module;
        // The name is read first so that the vector errors below can say which module they
        // concern.
        if (!readMember(entry, "name", &json::is_string, module.name, error)) return vv::fail(error);
        if (!readVector(entry, "pos", module.pos, error) || !readVector(entry, "rot", module.rot, error))
            return vv::fail("module \"" + module.name + "\": " + error);
        module.scale = vv::Vector3::one();
        // A missing scale means one, but a scale that is present and malformed still refuses the
        // level.
        if (entry.contains("scale") && !readVector(entry, "scale", module.scale, error))
            return vv::fail("module \"" + module.name + "\": " + error);
        level.modules.push_back(std::move(module));
    }
    return level;
}

vv::Result<CustomLevel> readFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    const vv::Result<std::string> text = vv::readFileText(path, maxBytes);
    if (!text) return vv::fail(text.reason());
    auto level = fromJson(*text);
    // fromJson knows no path, so it is added here; the read failure above is passed on unchanged.
    if (!level) return vv::fail(path.string() + ": " + level.reason());
    return level;
}

vv::Result<void> writeFile(const std::filesystem::path& path, const CustomLevel& level) {
    return vv::writeFileAtomic(path, toJson(level));
}

// Only composes the path: the slot's range is not checked and no folder is created.
std::filesystem::path slotFile(const std::filesystem::path& dataFolder, int slot) {
    return dataFolder / "QuickSave" / ("MyLevel_" + std::to_string(slot) + ".json");
}

std::filesystem::path slotPreview(const std::filesystem::path& dataFolder, int slot) {
    return dataFolder / "previews" / ("MyLevel_" + std::to_string(slot) + ".jpg");
}

} // namespace velvane::builder::levelfile
