/*
 * Shape checks for the pointer steps and the connection check, gathered in a table keyed by step
 * name. They look at the JSON alone, so a path that passes may still name no object when the step
 * runs. The code that runs the steps indexes and converts members without testing them, so
 * loosening a check here means changing that code as well.
 */
#include "app/DragStepSyntax.h"

#include <nlohmann/json.hpp>

#include "app/ScriptSyntax.h"

namespace velvane::app {

using nlohmann::json;

namespace {

constexpr double kMaxNotches = 100;

bool isPath(const json& v) { return v.is_string() && !v.get<std::string>().empty(); }

bool isFraction(const json& v) { return v.is_number() && v >= 0 && v <= 1; }

bool isPlace(const json& v) { return isPath(v) || (v.is_array() && v.size() == 2 && isFraction(v[0]) && isFraction(v[1])); }

std::string press(const json& a) { return isPlace(a) ? "" : "wants a path or [x, y] as fractions of the screen"; }

std::string move(const json& a) {
    const char* wanted = "wants {\"to\": path or [x, y], \"seconds\": s} or {\"by\": [path, path], \"seconds\": s}";
    if (!a.is_object()) return wanted;
    const bool to = a.contains("to"), by = a.contains("by"), seconds = a.contains("seconds");
    // Equal flags mean both targets or neither, and both cases are refused. The size then bars
    // unknown keys: with "seconds" present it must be 1 + 1 = 2.
    if (to == by || a.size() != 1u + seconds) return wanted;
    if (to && !isPlace(a["to"])) return wanted;
    if (by && !(a["by"].is_array() && a["by"].size() == 2 && isPath(a["by"][0]) && isPath(a["by"][1]))) return wanted;
    if (seconds && !(a["seconds"].is_number() && a["seconds"] >= 0 && a["seconds"] <= kMaxSeconds))
        return "wants \"seconds\" as a number up to a day";
    return "";
}

// JSON true equals only a boolean, so 1 and "true" are refused.
std::string release(const json& a) { return a == true ? "" : "wants true"; }

std::string scroll(const json& a) {
    return a.is_number() && a >= -kMaxNotches && a <= kMaxNotches ? "" : "wants a number of notches from -100 to 100";
}

std::string expectConnected(const json& a) {
    // "to" has to be written even when the socket should be free: null says so, and leaving it out
    // is an error.
    if (a.is_object() && a.size() == 2 && a.contains("socket") && isPath(a["socket"]) && a.contains("to") &&
        (a["to"].is_null() || isPath(a["to"])))
        return "";
    return "wants {\"socket\": path, \"to\": path or null}";
}

} // namespace

// The table is built on the first call and lives until exit, so the returned reference stays
// valid.
const std::map<std::string, ArgumentCheck>& dragStepChecks() {
    static const std::map<std::string, ArgumentCheck> checks = {
        {"press", press}, {"move", move}, {"release", release}, {"scroll", scroll}, {"expect_connected", expectConnected}};
    return checks;
}

} // namespace velvane::app
