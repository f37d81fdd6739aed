/*
 * Turns script text into a list of named steps, or into the first reason it is bad. Parsing hands
 * each array element to a check that finds the step's name, looks up its shape and lets the shape
 * judge the whole object. The shapes are small functions built from shared value tests, and the
 * player relies on them when it later reads members without testing. A step's effect plays no part
 * here, so a path that leads nowhere still passes.
 */
#include "app/ScriptSyntax.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace velvane::app {

using nlohmann::json;

namespace {

// The refusal text of the "key" shape spells out the same names, so change both together.
const std::vector<std::string> kKeyNames = {"space", "right", "left", "up", "down", "escape", "return"};

bool isText(const json& v) { return v.is_string() && !v.get<std::string>().empty(); }

bool isSeconds(const json& v) { return v.is_number() && v >= 0 && v <= kMaxSeconds; }

// {"path": ..., "text": ...}, as "type" and "expect_text" take it.
std::string pathAndTextError(const json& v) {
    return v.is_object() && v.contains("path") && v["path"].is_string() && v.contains("text") && v["text"].is_string()
               ? std::string()
               : std::string("wants {\"path\": ..., \"text\": ...}");
}

// The optional "seconds" beside a touch or inside a drag.
std::string secondsError(const json& holder) {
    // A missing "seconds" is fine; the player then takes it as 0.
    if (holder.contains("seconds") && !isSeconds(holder["seconds"])) return "wants \"seconds\" as a number up to a day";
    return "";
}

// Type and size are tested before the elements are read, as indexing past the end of a const JSON
// array is undefined. Both edges, 0 and 1, count as on the screen.
bool isPoint(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && v[0] >= 0 && v[0] <= 1 &&
           v[1] >= 0 && v[1] <= 1;
}

// A stored setting's value must fit the type it is stored as.
bool isInt(const json& v) { return v.is_number_integer() && v >= INT_MIN && v <= INT_MAX; }
// The range keeps the later narrowing to float defined: 1e39 is a valid JSON number but is refused
// here.
bool isFloat(const json& v) { return v.is_number() && v >= -FLT_MAX && v <= FLT_MAX; }

std::string prefValueError(const json& arg) {
    if (!arg.is_object() || !arg.contains("key") || !arg["key"].is_string()) return "wants {\"key\": ..., and a value}";
    // A good value adds 1 and one of the wrong type adds 100, so only a single good value sums to
    // 1. A good "int" beside a bad "float" makes 101, two good values make 2, and none makes 0.
    int values = 0;
    if (arg.contains("int")) values += isInt(arg["int"]) ? 1 : 100;
    if (arg.contains("float")) values += isFloat(arg["float"]) ? 1 : 100;
    if (arg.contains("string")) values += arg["string"].is_string() ? 1 : 100;
    if (values != 1) return "wants exactly one of \"int\", \"float\" or \"string\" with a value of that type";
    return "";
}

// A one-member step: the check looks at that member's value.
StepShape wants(bool (*check)(const json&), std::string what) {
    // Taking the first member is enough because checkStep has already refused empty objects and,
    // except for "touch", those with several members.
    return [check, what](const json& s) { return check(s.begin().value()) ? std::string() : "wants " + what; };
}

// The step's name and whether its shape is right; "" name when it names no known step.
std::string checkStep(const json& step, const StepShapes& shapes, std::string& name) {
    if (!step.is_object() || step.empty()) return "is not an object with one step";
    // "touch" carries "seconds" beside it; otherwise a step has one member.
    if (step.contains("touch")) {
        name = "touch";
        for (const auto& [key, value] : step.items())
            if (key != "touch" && key != "seconds") return "has an unknown member \"" + key + "\"";
    } else if (step.size() == 1) {
        name = step.begin().key();
    } else {
        return "has more than one member";
    }
    auto it = shapes.find(name);
    if (it == shapes.end()) {
        // The name is copied before it is cleared, since the message still needs it.
        const std::string unknown = name;
        name.clear();
        return "unknown step \"" + unknown + "\"";
    }
    return it->second(step);
}

} // namespace

StepShapes builtinStepShapes() {
    StepShapes shapes;
    shapes["load"] = wants(isText, "a scene name");
    // A lambda without captures converts to the plain function pointer that wants() takes.
    shapes["frames"] = wants([](const json& v) { return v.is_number_integer() && v >= 0 && v <= kMaxFrames; },
                             "a whole number up to a day of frames");
    shapes["seconds"] = wants(isSeconds, "a number of seconds up to a day");
    shapes["click"] = wants(isText, "a path");
    shapes["touch"] = [](const json& s) {
        if (!isPoint(s["touch"])) return std::string("wants [x, y] as fractions of the screen");
        return secondsError(s);
    };
    shapes["drag"] = [](const json& s) {
        const json& d = s["drag"];
        if (!d.is_object() || !d.contains("from") || !d.contains("to") || !isPoint(d["from"]) || !isPoint(d["to"]))
            return std::string("wants {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}");
        return secondsError(d);
    };
    shapes["key"] = [](const json& s) {
        const json& k = s["key"];
        if (k.is_string() && std::find(kKeyNames.begin(), kKeyNames.end(), k.get<std::string>()) != kKeyNames.end())
            return std::string();
        return std::string("wants one of space, right, left, up, down, escape, return");
    };
    shapes["type"] = [](const json& s) { return pathAndTextError(s["type"]); };
    shapes["set_pref"] = [](const json& s) { return prefValueError(s["set_pref"]); };
    shapes["expect_log"] = wants(isText, "a text");
    shapes["expect_no_log"] = wants(isText, "a text");
    shapes["wait_log"] = [](const json& s) {
        const json& w = s["wait_log"];
        // The size test refuses extra members, so a misspelt third one is not silently ignored.
        return w.is_object() && w.size() == 2 && w.contains("text") && isText(w["text"]) && w.contains("max_seconds") &&
                       isSeconds(w["max_seconds"])
                   ? std::string()
                   : std::string("wants {\"text\": ..., \"max_seconds\": s} with s up to a day");
    };
    shapes["expect_pref"] = [](const json& s) {
        const json& p = s["expect_pref"];
        // Having "missing" at all selects this form, so "missing": false is refused, and so is a
        // value beside it.
        if (p.is_object() && p.contains("missing"))
            return p["missing"] == true && p.contains("key") && p["key"].is_string() && p.size() == 2
                       ? std::string()
                       : std::string("wants {\"key\": ..., \"missing\": true}");
        return prefValueError(p);
    };
    shapes["expect_active"] = wants(isText, "a path");
    shapes["expect_inactive"] = wants(isText, "a path");
    shapes["expect_interactable"] = wants(isText, "a path");
    shapes["expect_not_interactable"] = wants(isText, "a path");
    shapes["expect_text"] = [](const json& s) { return pathAndTextError(s["expect_text"]); };
    for (const char* file : {"dump_prefs", "dump_scene", "screenshot"}) shapes[file] = wants(isText, "a file name");
    return shapes;
}

vv::Result<std::vector<ScriptStep>> parseScript(std::string_view text, const StepShapes& shapes) {
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    json script = json::parse(text, nullptr, false);
    if (script.is_discarded()) return vv::fail("not valid JSON");
    if (!script.is_array()) return vv::fail("is not a JSON array of steps");
    std::vector<ScriptStep> steps(script.size());
    for (size_t i = 0; i < script.size(); ++i) {
        const std::string problem = checkStep(script[i], shapes, steps[i].name);
        if (!problem.empty()) return vv::fail("step " + std::to_string(i + 1) + " " + script[i].dump() + ": " + problem);
        // The element is moved out only after its check, because the failure message above still
        // prints it.
        steps[i].step = std::move(script[i]);
    }
    return steps;
}

} // namespace velvane::app
