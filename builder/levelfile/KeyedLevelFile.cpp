/*
 * Reads levels stored as one flat JSON object with numbered keys, such as module0, pos_module0 and
 * rot_module0. readKeyedLevel runs the whole path: keyedFile turns a root name into a file path,
 * the text is read under a size limit, and fromKeyedJson builds the level from it. Each stage
 * returns a reason on failure and the first failure ends the read, so no partial level comes back.
 */
#include "builder/levelfile/KeyedLevelFile.h"

#include <string>

#include <nlohmann/json.hpp>

#include "builder/levelfile/JsonFields.h"
#include "builder/levelfile/LevelFile.h"
#include "platform/core/FileText.h"

namespace velvane::builder::levelfile {

using common::CustomLevel;
using nlohmann::json;

// Builds the path without touching the disk: the root "track" gives QuickSave/track.json under
// dataFolder.
vv::Result<std::filesystem::path> keyedFile(const std::filesystem::path& dataFolder, std::string_view root) {
    if (root.empty()) return vv::fail("the root name is empty");
    if (root.size() > kMaxRootBytes)
        return vv::fail("the root name is " + std::to_string(root.size()) + " bytes, more than " +
                        std::to_string(kMaxRootBytes));
    // The name must stay a single path component, since a separator would point to another folder.
    // The explicit length 3 keeps the zero byte in the search set, which a plain literal would
    // lose.
    if (root == "." || root == ".." || root.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return vv::fail("the root name \"" + std::string(root.substr(0, root.find('\0'))) + "\" is not a plain name");
    return dataFolder / "QuickSave" / (std::string(root) + ".json");
}

vv::Result<CustomLevel> fromKeyedJson(std::string_view text) {
    // Tested before parsing because the JSON library would skip the mark and accept the text.
    if (detail::startsWithByteOrderMark(text)) return vv::fail("starts with a byte-order mark");
    // With exceptions turned off, bad input comes back as a discarded value instead of a throw.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return vv::fail("not valid JSON");
    if (!root.is_object()) return vv::fail("not a JSON object");
    const auto count = root.find("ModulesCount");
    if (count == root.end() || !detail::fitsInt(*count)) return vv::fail("\"ModulesCount\" is missing or not an integer");
    // Has to come before the cast to size_t below, where a negative count would wrap to a huge
    // one.
    if (*count < 0) return vv::fail("\"ModulesCount\" is negative");
    CustomLevel level;
    // The count is held against the number of keys before the loop uses it: a file of 7 keys
    // allows 7 / 3 = 2 modules, so a count of 3 is refused.
    level.AmountModules = count->get<int>();
    // Each module takes three keys, so a count beyond a third of the keys cannot be met.
    if (static_cast<std::size_t>(level.AmountModules) > root.size() / 3)
        return vv::fail("\"ModulesCount\" is " + std::to_string(level.AmountModules) + " but the file holds " +
                        std::to_string(root.size()) + " keys");
    std::string error;
    for (int i = 0; i < level.AmountModules; ++i) {
        // Modules are numbered from 0 without gaps; a missing one fails the whole level.
        const std::string index = std::to_string(i);
        const auto name = root.find("module" + index);
        if (name == root.end() || !name->is_string()) return vv::fail("\"module" + index + "\" is missing or not a string");
        CustomLevel::Module module;
        module.name = name->get<std::string>();
        // No scale is read from this format, so each module gets a scale of one.
        module.scale = vv::Vector3::one();
        if (!detail::readVector(root, "pos_module" + index, module.pos, error) ||
            !detail::readVector(root, "rot_module" + index, module.rot, error))
            return vv::fail(error);
        level.modules.push_back(std::move(module));
    }
    // Here modules holds exactly AmountModules entries, the match LoadRecord needs when it indexes
    // them.
    return level;
}

vv::Result<CustomLevel> readKeyedLevel(const std::filesystem::path& dataFolder, std::string_view root) {
    auto path = keyedFile(dataFolder, root);
    if (!path) return vv::fail(path.reason());
    const vv::Result<std::string> text = vv::readFileText(*path, kMaxFileBytes);
    if (!text) return vv::fail(text.reason());
    auto level = fromKeyedJson(*text);
    // The path is added here because fromKeyedJson sees only the text.
    if (!level) return vv::fail(path->string() + ": " + level.reason());
    return level;
}

} // namespace velvane::builder::levelfile
