#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptActions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

namespace velvane::app {

using nlohmann::json;

namespace {

const std::vector<std::string> kKeyNames = {"space", "right", "left", "up", "down", "escape", "return"};

bool isText(const json& v) { return v.is_string() && !v.get<std::string>().empty(); }

// {"path": ..., "text": ...}, as "type" and "expect_text" take it.
std::string pathAndTextError(const json& v) {
    return v.is_object() && v.contains("path") && v["path"].is_string() && v.contains("text") && v["text"].is_string()
               ? std::string()
               : std::string("wants {\"path\": ..., \"text\": ...}");
}

// The optional "seconds" beside a touch or inside a drag.
std::string secondsError(const json& holder) {
    if (holder.contains("seconds") && (!holder["seconds"].is_number() || holder["seconds"] < 0))
        return "wants \"seconds\" as a number";
    return "";
}

bool isPoint(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() && v[0] >= 0 && v[0] <= 1 &&
           v[1] >= 0 && v[1] <= 1;
}

std::string describe(const vv::StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        std::ostringstream s;
        s << "float " << *f;
        return s.str();
    }
    return "string \"" + std::get<std::string>(value) + "\"";
}

std::string prefValueError(const json& arg) {
    if (!arg.is_object() || !arg.contains("key") || !arg["key"].is_string()) return "wants {\"key\": ..., and a value}";
    int values = 0;
    if (arg.contains("int")) values += arg["int"].is_number_integer() ? 1 : 100;
    if (arg.contains("float")) values += arg["float"].is_number() ? 1 : 100;
    if (arg.contains("string")) values += arg["string"].is_string() ? 1 : 100;
    if (values != 1) return "wants exactly one of \"int\", \"float\" or \"string\" with a value of that type";
    return "";
}

void dumpHierarchy(vv::GameObject& object, std::ostream& out) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    out << object.path() << " [";
    bool first = true;
    for (const auto& c : object.components()) {
        out << (first ? "" : ", ") << c->typeName();
        first = false;
    }
    out << "]";
    if (object.tag() != "Untagged") out << " tag=" << object.tag();
    out << "\n";
    for (vv::GameObject* child : object.children()) dumpHierarchy(*child, out);
}

} // namespace

struct ScriptPlayer::Impl {
    struct Step {
        std::function<std::string(const json& step)> validate; // "" when well formed
        std::function<std::string(const json& step)> run;      // "" when it held
    };

    vv::Engine& engine;
    ScriptActions* actions;
    const vv::LogCapture& log;
    std::map<std::string, Step> steps;

    Impl(vv::Engine& e, ScriptActions* a, const vv::LogCapture& l) : engine(e), actions(a), log(l) { addBuiltins(); }

    void frames(int count) { engine.runFrames(count, kFrameSeconds); }
    static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds / kFrameSeconds)); }

    vv::Vector2 toPixels(const json& point) const {
        const vv::Vector2 size = actions->screenSize();
        return {point[0].get<float>() * size.x, point[1].get<float>() * size.y};
    }

    std::string needActions(const char* step) const {
        return actions ? "" : std::string(step) + ": no screen or input in this run";
    }

    vv::GameObject* findActive(const std::string& path) const { return engine.find(path); }

    static std::function<std::string(const json&)> wants(bool (*check)(const json&), std::string what) {
        // A one-member step: the check looks at that member's value.
        return [check, what](const json& s) { return check(s.begin().value()) ? std::string() : "wants " + what; };
    }

    void addBuiltins() {
        steps["load"] = {wants(isText, "a scene name"), [this](const json& s) {
                             const std::string name = s["load"];
                             if (!engine.loadSceneNow(name)) return "load: no scene named \"" + name + "\"";
                             frames(1);
                             return std::string();
                         }};
        steps["frames"] = {wants([](const json& v) { return v.is_number_integer() && v >= 0; }, "a whole number"),
                           [this](const json& s) {
                               frames(s["frames"].get<int>());
                               return std::string();
                           }};
        steps["seconds"] = {wants([](const json& v) { return v.is_number() && v >= 0; }, "a number of seconds"),
                            [this](const json& s) {
                                frames(framesFor(s["seconds"].get<double>()));
                                return std::string();
                            }};
        steps["click"] = {wants(isText, "a path"), [this](const json& s) { return click(s["click"]); }};
        steps["touch"] = {[](const json& s) {
                              if (!isPoint(s["touch"])) return std::string("wants [x, y] as fractions of the screen");
                              return secondsError(s);
                          },
                          [this](const json& s) { return touch(s); }};
        steps["drag"] = {[](const json& s) {
                             const json& d = s["drag"];
                             if (!d.is_object() || !d.contains("from") || !d.contains("to") || !isPoint(d["from"]) ||
                                 !isPoint(d["to"]))
                                 return std::string("wants {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}");
                             return secondsError(d);
                         },
                         [this](const json& s) { return drag(s["drag"]); }};
        steps["key"] = {[](const json& s) {
                            const json& k = s["key"];
                            if (k.is_string() && std::find(kKeyNames.begin(), kKeyNames.end(), k.get<std::string>()) != kKeyNames.end())
                                return std::string();
                            return std::string("wants one of space, right, left, up, down, escape, return");
                        },
                        [this](const json& s) {
                            if (auto e = needActions("key"); !e.empty()) return e;
                            actions->key(s["key"], true);
                            frames(1);
                            actions->key(s["key"], false);
                            frames(1);
                            return std::string();
                        }};
        steps["type"] = {[](const json& s) { return pathAndTextError(s["type"]); },
                         [this](const json& s) { return type(s["type"]); }};
        steps["set_pref"] = {[](const json& s) { return prefValueError(s["set_pref"]); },
                             [](const json& s) {
                                 const json& p = s["set_pref"];
                                 const std::string key = p["key"];
                                 if (p.contains("int")) vv::Prefs::setInt(key, p["int"].get<int>());
                                 if (p.contains("float")) vv::Prefs::setFloat(key, p["float"].get<float>());
                                 if (p.contains("string")) vv::Prefs::setString(key, p["string"].get<std::string>());
                                 return std::string();
                             }};
        steps["expect_log"] = {wants(isText, "a text"), [this](const json& s) {
                                   const std::string text = s["expect_log"];
                                   return log.contains(text) ? std::string()
                                                             : "expect_log: no log line so far contains \"" + text + "\"";
                               }};
        steps["expect_pref"] = {[](const json& s) {
                                    const json& p = s["expect_pref"];
                                    if (p.is_object() && p.contains("missing"))
                                        return p["missing"] == true && p.contains("key") && p["key"].is_string() && p.size() == 2
                                                   ? std::string()
                                                   : std::string("wants {\"key\": ..., \"missing\": true}");
                                    return prefValueError(p);
                                },
                                [](const json& s) { return expectPref(s["expect_pref"]); }};
        steps["expect_active"] = {wants(isText, "a path"), [this](const json& s) {
                                      const std::string path = s["expect_active"];
                                      return findActive(path) ? std::string()
                                                              : "expect_active: " + path + " is absent or inactive";
                                  }};
        steps["expect_inactive"] = {wants(isText, "a path"), [this](const json& s) {
                                        const std::string path = s["expect_inactive"];
                                        return findActive(path) ? "expect_inactive: " + path + " is active" : std::string();
                                    }};
        steps["expect_text"] = {[](const json& s) { return pathAndTextError(s["expect_text"]); },
                                [this](const json& s) { return expectText(s["expect_text"]); }};
        steps["dump_prefs"] = {wants(isText, "a file name"), [](const json& s) {
                                   json out = json::object();
                                   for (const auto& [key, value] : vv::Prefs::entries())
                                       std::visit([&out, &k = key](const auto& v) { out[k] = v; }, value);
                                   std::ofstream file(s["dump_prefs"].get<std::string>());
                                   file << out.dump(2) << "\n";
                                   return file ? std::string() : "dump_prefs: cannot write " + s["dump_prefs"].get<std::string>();
                               }};
        steps["dump_scene"] = {wants(isText, "a file name"), [this](const json& s) {
                                   std::ofstream file(s["dump_scene"].get<std::string>());
                                   for (vv::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
                                       for (vv::GameObject* root : scene->rootObjects()) dumpHierarchy(*root, file);
                                   return file ? std::string() : "dump_scene: cannot write " + s["dump_scene"].get<std::string>();
                               }};
        steps["screenshot"] = {wants(isText, "a file name"), [this](const json& s) {
                                   if (auto e = needActions("screenshot"); !e.empty()) return e;
                                   const auto shot = actions->screenshot(s["screenshot"]);
                                   return shot ? std::string() : "screenshot: " + shot.reason();
                               }};
    }

    std::string click(const std::string& path) {
        vv::GameObject* object = findActive(path);
        if (!object) return "click: no active object at " + path;
        if (auto e = needActions("click"); !e.empty()) return e;
        const auto point = actions->screenPointOf(*object);
        if (!point) return "click: " + path + " is neither a UI element nor a collider on screen";
        actions->pointerDown(*point);
        frames(1);
        actions->pointerUp(*point);
        frames(1);
        return "";
    }

    std::string touch(const json& s) {
        if (auto e = needActions("touch"); !e.empty()) return e;
        const vv::Vector2 point = toPixels(s["touch"]);
        const int held = std::max(1, framesFor(s.value("seconds", 0.0)));
        actions->pointerDown(point);
        frames(held);
        actions->pointerUp(point);
        frames(1);
        return "";
    }

    std::string drag(const json& d) {
        if (auto e = needActions("drag"); !e.empty()) return e;
        const vv::Vector2 from = toPixels(d["from"]);
        const vv::Vector2 to = toPixels(d["to"]);
        const int steps = std::max(1, framesFor(d.value("seconds", 0.0)));
        actions->pointerDown(from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            actions->pointerMove(vv::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            frames(1);
        }
        actions->pointerUp(to);
        frames(1);
        return "";
    }

    std::string type(const json& t) {
        const std::string path = t["path"];
        vv::GameObject* object = findActive(path);
        if (!object) return "type: no active object at " + path;
        if (auto e = needActions("type"); !e.empty()) return e;
        if (const auto typed = actions->typeText(*object, t["text"]); !typed)
            return "type: " + path + ": " + typed.reason();
        frames(1);
        return "";
    }

    static std::string expectPref(const json& p) {
        const std::string key = p["key"];
        const bool has = vv::Prefs::hasKey(key);
        if (p.contains("missing")) return has ? "expect_pref: " + key + " exists, expected it missing" : std::string();
        if (!has) return "expect_pref: " + key + " is missing";
        vv::StoreValue seen;
        vv::StoreValue wanted;
        if (p.contains("int")) {
            seen = vv::Prefs::getInt(key);
            wanted = p["int"].get<int>();
        } else if (p.contains("float")) {
            seen = vv::Prefs::getFloat(key);
            wanted = p["float"].get<float>();
        } else {
            seen = vv::Prefs::getString(key);
            wanted = p["string"].get<std::string>();
        }
        if (seen == wanted) return "";
        for (const auto& [k, v] : vv::Prefs::entries())
            if (k == key) seen = v;
        return "expect_pref: " + key + " is " + describe(seen) + ", expected " + describe(wanted);
    }

    std::string expectText(const json& t) {
        const std::string path = t["path"];
        vv::GameObject* object = findActive(path);
        if (!object) return "expect_text: no active object at " + path;
        if (auto e = needActions("expect_text"); !e.empty()) return e;
        const auto text = actions->textOf(*object);
        if (!text) return "expect_text: " + path + " shows no text";
        if (*text != t["text"].get<std::string>())
            return "expect_text: " + path + " shows \"" + *text + "\", expected \"" + t["text"].get<std::string>() + "\"";
        return "";
    }

    // The step's name and whether its shape is right; "" name when it names no known step.
    std::string validate(const json& step, std::string& name) const {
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
        auto it = steps.find(name);
        if (it == steps.end()) {
            const std::string unknown = name;
            name.clear();
            return "unknown step \"" + unknown + "\"";
        }
        return it->second.validate(step);
    }
};

ScriptPlayer::ScriptPlayer(vv::Engine& engine, ScriptActions* actions, const vv::LogCapture& log)
    : m_impl(std::make_unique<Impl>(engine, actions, log)) {}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::addStep(const std::string& name, ExtraStep step, ExtraValidator validate) {
    m_impl->steps[name] = {[name, validate = std::move(validate)](const json& s) {
                               return validate ? validate(s[name]) : std::string();
                           },
                           [name, step = std::move(step)](const json& s) { return step(s[name]); }};
}

ScriptResult ScriptPlayer::runFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {ScriptOutcome::BadScript, "script " + path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    ScriptResult result = run(text.str());
    if (result.outcome == ScriptOutcome::BadScript) result.message = "script " + path + ": " + result.message;
    return result;
}

ScriptResult ScriptPlayer::run(const std::string& jsonText) {
    const json script = json::parse(jsonText, nullptr, false);
    if (script.is_discarded()) return {ScriptOutcome::BadScript, "not valid JSON"};
    if (!script.is_array()) return {ScriptOutcome::BadScript, "is not a JSON array of steps"};
    std::vector<std::string> names(script.size());
    for (size_t i = 0; i < script.size(); ++i) {
        const std::string problem = m_impl->validate(script[i], names[i]);
        if (!problem.empty())
            return {ScriptOutcome::BadScript, "step " + std::to_string(i + 1) + " " + script[i].dump() + ": " + problem};
    }
    for (size_t i = 0; i < script.size(); ++i) {
        const std::string failure = m_impl->steps.at(names[i]).run(script[i]);
        if (!failure.empty())
            return {ScriptOutcome::Failed, "step " + std::to_string(i + 1) + " (" + names[i] + ") failed: " + failure};
    }
    return {ScriptOutcome::Held, "script held: " + std::to_string(script.size()) + " steps"};
}

} // namespace velvane::app
