#include "builder/levelfile/LevelFile.h"

#include <nlohmann/json.hpp>

#include "builder/levelfile/JsonFields.h"
#include "platform/core/FileText.h"
#include "platform/storage/AtomicFile.h"

namespace velvane::builder::levelfile {
namespace {

using ordered = nlohmann::ordered_json;
using nlohmann::json;
using detail::fitsInt;
using detail::readVector;
using detail::toFloat;

ordered vectorJson(vv::Vector3 v) {
    ordered o;
    o["x"] = v.x;
    o["y"] = v.y;
    o["z"] = v.z;
    return o;
}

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
    ordered root;
    root["AuthorName"] = level.AuthorName;
    root["LevelName"] = level.LevelName;
    root["AmountModules"] = level.AmountModules;
    root["Date"] = level.Date;
    root["Length"] = level.Length;
    root["Coins"] = level.Coins;
    ordered modules = ordered::array();
    for (const CustomLevel::Module& m : level.modules) {
        ordered entry;
        entry["name"] = m.name;
        entry["pos"] = vectorJson(m.pos);
        entry["rot"] = vectorJson(m.rot);
        entry["scale"] = vectorJson(m.scale);
        modules.push_back(std::move(entry));
    }
    root["modules"] = std::move(modules);
    // A name cut inside a character is no UTF-8: its bad bytes are written as U+FFFD, not thrown.
    return root.dump(-1, ' ', false, ordered::error_handler_t::replace);
}

vv::Result<CustomLevel> fromJson(std::string_view text) {
    if (detail::startsWithByteOrderMark(text)) return vv::fail("starts with a byte-order mark");
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return vv::fail("not valid JSON");
    if (!root.is_object()) return vv::fail("not a JSON object");
    CustomLevel level;
    std::string error;
    // Readers use these members; the rest are carried when present.
    if (const auto count = root.find("AmountModules"); count != root.end() && count->is_number_integer()) {
        if (*count < 0) return vv::fail("\"AmountModules\" is negative");
        if (!fitsInt(*count)) return vv::fail("\"AmountModules\" is too large");
    }
    if (!readMember(root, "AmountModules", &json::is_number_integer, level.AmountModules, error))
        return vv::fail(error);
    const auto modules = root.find("modules");
    if (modules == root.end() || !modules->is_array()) return vv::fail("\"modules\" is not an array");
    if (static_cast<size_t>(level.AmountModules) > modules->size())
        return vv::fail("\"AmountModules\" is " + std::to_string(level.AmountModules) + " but \"modules\" holds " +
                        std::to_string(modules->size()));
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
    if (const auto it = root.find("Coins"); it != root.end() && fitsInt(*it)) level.Coins = it->get<int>();
    // The count says how many entries a level has; entries past it are not part of it.
    for (const json& entry : *modules) {
        if (level.modules.size() == static_cast<size_t>(level.AmountModules)) break;
        if (!entry.is_object()) return vv::fail("a module entry is not an object");
        CustomLevel::Module module;
        if (!readMember(entry, "name", &json::is_string, module.name, error)) return vv::fail(error);
        if (!readVector(entry, "pos", module.pos, error) || !readVector(entry, "rot", module.rot, error))
            return vv::fail("module \"" + module.name + "\": " + error);
        module.scale = vv::Vector3::one();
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
    if (!level) return vv::fail(path.string() + ": " + level.reason());
    return level;
}

vv::Result<void> writeFile(const std::filesystem::path& path, const CustomLevel& level) {
    return vv::writeFileAtomic(path, toJson(level));
}

std::filesystem::path slotFile(const std::filesystem::path& dataFolder, int slot) {
    return dataFolder / "QuickSave" / ("MyLevel_" + std::to_string(slot) + ".json");
}

std::filesystem::path slotPreview(const std::filesystem::path& dataFolder, int slot) {
    return dataFolder / "previews" / ("MyLevel_" + std::to_string(slot) + ".jpg");
}

} // namespace velvane::builder::levelfile
