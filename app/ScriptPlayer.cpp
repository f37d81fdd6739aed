/*
 * Plays a parsed script by looking up each step's name in a table of functions and stopping at the
 * first one that returns a non-empty failure. The table sits beside a second one of shapes, which
 * the parser uses to vet the whole script before anything runs, so the functions read their JSON
 * members without testing them again. Steps that press, type or let time pass run engine frames
 * themselves, and the engine, stored settings and log carry over from one step to the next. Input
 * goes through a ScriptActions pointer that may be null, and each step that uses it tests for that
 * first.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptActions.h"
#include "app/ScriptSyntax.h"
#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Selectable.h"

namespace velvane::app {

using nlohmann::json;

namespace {

// Names the type along with the value, so an int 1 and a string "1" read differently in a failure
// line. The float goes through a stream, which prints 0.5 as 0.5 where std::to_string would give
// 0.500000.
std::string describe(const vv::StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        std::ostringstream s;
        s << "float " << *f;
        return s.str();
    }
    return "string \"" + std::get<std::string>(value) + "\"";
}

// Writes one line per object, parent before children. An inactive or destroyed object ends its
// branch here, so active children below it are not listed either.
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

// The step functions capture this, so an Impl must stay at one address for its whole life; the
// player holds it through a pointer. The engine, actions and log are borrowed and must outlive it.
struct ScriptPlayer::Impl {
    using Run = std::function<std::string(const json& step)>; // "" when it held

    vv::Engine& engine;
    ScriptActions* actions;
    const vv::LogCapture& log;
    StepShapes shapes = builtinStepShapes();
    // Each name in shapes needs an entry here too, because run() looks up steps by names that
    // passed the shape check.
    std::map<std::string, Run> steps;

    Impl(vv::Engine& e, ScriptActions* a, const vv::LogCapture& l) : engine(e), actions(a), log(l) { addBuiltins(); }

    void frames(int count) { engine.runFrames(count, kFrameSeconds); }
    // Rounds to the nearest frame: 0.5 s gives 30 frames, while 0.005 s is 0.3 of a frame and
    // gives 0. The longest time the syntax allows, a day, is 5,184,000 frames and fits an int.
    static int framesFor(double seconds) { return static_cast<int>(std::lround(seconds / kFrameSeconds)); }

    // Scales fractions of the screen to pixels: [0.5, 0.25] on a 1280 by 720 screen is (640, 180).
    // It uses actions without a test, so callers go through needActions first.
    vv::Vector2 toPixels(const json& point) const {
        const vv::Vector2 size = actions->screenSize();
        return {point[0].get<float>() * size.x, point[1].get<float>() * size.y};
    }

    std::string needActions(const char* step) const {
        return actions ? "" : std::string(step) + ": no screen or input in this run";
    }

    vv::GameObject* findActive(const std::string& path) const { return engine.find(path); }

    void addBuiltins() {
        steps["load"] = [this](const json& s) {
            const std::string name = s["load"];
            if (!engine.loadSceneNow(name)) return "load: no scene named \"" + name + "\"";
            // One frame runs in the new scene before the next step looks at it.
            frames(1);
            return std::string();
        };
        steps["frames"] = [this](const json& s) {
            frames(s["frames"].get<int>());
            return std::string();
        };
        steps["seconds"] = [this](const json& s) {
            frames(framesFor(s["seconds"].get<double>()));
            return std::string();
        };
        steps["click"] = [this](const json& s) { return click(s["click"]); };
        steps["touch"] = [this](const json& s) { return touch(s); };
        steps["drag"] = [this](const json& s) { return drag(s["drag"]); };
        steps["key"] = [this](const json& s) {
            if (auto e = needActions("key"); !e.empty()) return e;
            // Press and release each get a frame of their own; with both in one frame, the game
            // might never see the key held.
            actions->key(s["key"], true);
            frames(1);
            actions->key(s["key"], false);
            frames(1);
            return std::string();
        };
        steps["type"] = [this](const json& s) { return type(s["type"]); };
        steps["set_pref"] = [](const json& s) {
            const json& p = s["set_pref"];
            const std::string key = p["key"];
            // The shape check lets through exactly one of the three members, so only one of these
            // writes happens.
            if (p.contains("int")) vv::Prefs::setInt(key, p["int"].get<int>());
            if (p.contains("float")) vv::Prefs::setFloat(key, p["float"].get<float>());
            if (p.contains("string")) vv::Prefs::setString(key, p["string"].get<std::string>());
            return std::string();
        };
        steps["expect_log"] = [this](const json& s) {
            const std::string text = s["expect_log"];
            return log.contains(text) ? std::string() : "expect_log: no log line so far contains \"" + text + "\"";
        };
        steps["expect_no_log"] = [this](const json& s) {
            const std::string text = s["expect_no_log"];
            return log.contains(text) ? "expect_no_log: a log line so far contains \"" + text + "\"" : std::string();
        };
        // Frames until some line so far has the text: with requests in lockstep, each frame
        // also waits for the replies in flight.
        steps["wait_log"] = [this](const json& s) {
            const json& w = s["wait_log"];
            const std::string text = w["text"];
            // Real time: what it waits for (a child process, a server) runs beside the virtual clock.
            const auto give = std::chrono::duration<double>(w["max_seconds"].get<double>());
            // The log is tested before the first frame, so a line that is already there holds the
            // step without moving the game. How many frames a longer wait runs depends on the
            // machine's speed, so the virtual time that passes can differ between runs.
            const auto start = std::chrono::steady_clock::now();
            while (!log.contains(text)) {
                if (std::chrono::steady_clock::now() - start > give)
                    return "wait_log: no log line has \"" + text + "\" after " + w["max_seconds"].dump() + " s";
                frames(1);
            }
            return std::string();
        };
        steps["expect_pref"] = [](const json& s) { return expectPref(s["expect_pref"]); };
        steps["expect_active"] = [this](const json& s) {
            const std::string path = s["expect_active"];
            return findActive(path) ? std::string() : "expect_active: " + path + " is absent or inactive";
        };
        steps["expect_inactive"] = [this](const json& s) {
            const std::string path = s["expect_inactive"];
            return findActive(path) ? "expect_inactive: " + path + " is active" : std::string();
        };
        steps["expect_interactable"] = [this](const json& s) { return expectInteractable(s["expect_interactable"], true); };
        steps["expect_not_interactable"] = [this](const json& s) {
            return expectInteractable(s["expect_not_interactable"], false);
        };
        steps["expect_text"] = [this](const json& s) { return expectText(s["expect_text"]); };
        steps["dump_prefs"] = [](const json& s) {
            // Visiting the stored variant keeps its type, so numbers are written as JSON numbers
            // and texts as strings. The JSON object sorts its keys, which makes two dumps easy to
            // compare.
            json out = json::object();
            for (const auto& [key, value] : vv::Prefs::entries())
                std::visit([&out, &k = key](const auto& v) { out[k] = v; }, value);
            std::ofstream file(s["dump_prefs"].get<std::string>());
            file << out.dump(2) << "\n";
            return file ? std::string() : "dump_prefs: cannot write " + s["dump_prefs"].get<std::string>();
        };
        steps["dump_scene"] = [this](const json& s) {
            std::ofstream file(s["dump_scene"].get<std::string>());
            // Objects in the persistent scene are not part of the active one, so both are walked,
            // the active scene first.
            for (vv::Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
                for (vv::GameObject* root : scene->rootObjects()) dumpHierarchy(*root, file);
            // A stream that failed to open stays failed through the writes above, so this one test
            // covers opening too.
            return file ? std::string() : "dump_scene: cannot write " + s["dump_scene"].get<std::string>();
        };
        // No frame runs in this step, and ScriptActions captures the next drawn one.
        steps["screenshot"] = [this](const json& s) {
            if (auto e = needActions("screenshot"); !e.empty()) return e;
            const auto shot = actions->screenshot(s["screenshot"]);
            return shot ? std::string() : "screenshot: " + shot.reason();
        };
    }

    std::string click(const std::string& path) {
        vv::GameObject* object = findActive(path);
        if (!object) return "click: no active object at " + path;
        if (auto e = needActions("click"); !e.empty()) return e;
        // The point is taken once, before the press, and used again for the release. The object
        // may move or vanish during the frame between them, so it must not be asked again.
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
        // At least one frame lies between press and release, even without "seconds". With 0.5 s
        // the finger is down for 30 frames, and one more runs after it lifts.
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
        // At least one move is made, so the division below never has a zero divisor. A drag of
        // 0.05 s makes 3 moves, to 1/3, 2/3 and the end, and takes 5 frames with those for the
        // press and the release.
        const int steps = std::max(1, framesFor(d.value("seconds", 0.0)));
        actions->pointerDown(from);
        frames(1);
        // Counting starts at 1 because the starting point has already had its frame, and the last
        // move lands on the end point before the finger lifts.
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
        // Gives the game a frame to react to the new text before the next step.
        frames(1);
        return "";
    }

    // Reads the setting through the getter of the type the script names, so both sides of the
    // comparison hold the same type. A wanted float is narrowed from JSON just as set_pref narrows
    // it, so a value set and expected with the same number compares equal.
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
        // For the failure line, the value is fetched again from the raw entries, which show the
        // type it is really stored as and not what the typed getter made of it.
        for (const auto& [k, v] : vv::Prefs::entries())
            if (k == key) seen = v;
        return "expect_pref: " + key + " is " + describe(seen) + ", expected " + describe(wanted);
    }

    // A control counts as interactable when a player could operate it: active, enabled and
    // switched interactable. Either way the control must be there.
    std::string expectInteractable(const std::string& path, bool wanted) const {
        const char* step = wanted ? "expect_interactable: " : "expect_not_interactable: ";
        vv::GameObject* object = findActive(path);
        if (!object) return step + path + " is absent or inactive";
        const vv::Selectable* control = object->getComponent<vv::Selectable>();
        if (!control) return step + path + " is no control";
        if (control->isInteractive() == wanted) return "";
        return step + path + (wanted ? " is not interactable" : " is interactable");
    }

    std::string expectText(const json& t) {
        const std::string path = t["path"];
        vv::GameObject* object = findActive(path);
        if (!object) return "expect_text: no active object at " + path;
        if (auto e = needActions("expect_text"); !e.empty()) return e;
        // No text at all is a different failure from a wrong text: an object showing an empty text
        // holds against "text": "". The comparison takes the whole text, not a part of it.
        const auto text = actions->textOf(*object);
        if (!text) return "expect_text: " + path + " shows no text";
        if (*text != t["text"].get<std::string>())
            return "expect_text: " + path + " shows \"" + *text + "\", expected \"" + t["text"].get<std::string>() + "\"";
        return "";
    }
};

ScriptPlayer::ScriptPlayer(vv::Engine& engine, ScriptActions* actions, const vv::LogCapture& log)
    : m_impl(std::make_unique<Impl>(engine, actions, log)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
ScriptPlayer::~ScriptPlayer() = default;

// Wraps both callbacks so that they see only the argument, while the tables deal in whole step
// objects. The name is captured by value because the lambdas outlive this call. Without a
// validator any argument passes, and a name already in the tables is replaced. Add steps before
// running a script that uses them, or parsing calls them unknown.
void ScriptPlayer::addStep(const std::string& name, ExtraStep step, ExtraValidator validate) {
    m_impl->shapes[name] = [name, validate = std::move(validate)](const json& s) {
        return validate ? validate(s[name]) : std::string();
    };
    m_impl->steps[name] = [name, step = std::move(step)](const json& s) { return step(s[name]); };
}

ScriptResult ScriptPlayer::runFile(const std::string& path) {
    const vv::Result<std::string> text = vv::readFileText(path, kMaxFileBytes);
    if (!text) return {ScriptOutcome::BadScript, "script " + text.reason()};
    ScriptResult result = run(*text);
    // Only a bad script gets the file's path put in front; a failed step's line passes through
    // unchanged.
    if (result.outcome == ScriptOutcome::BadScript) result.message = "script " + path + ": " + result.message;
    return result;
}

ScriptResult ScriptPlayer::run(const std::string& jsonText) {
    const vv::Result<std::vector<ScriptStep>> script = parseScript(jsonText, m_impl->shapes);
    if (!script) return {ScriptOutcome::BadScript, script.reason()};
    for (size_t i = 0; i < script->size(); ++i) {
        const ScriptStep& s = (*script)[i];
        // The lookup with at() would throw for a name without a function, but parsing has let
        // through only names in shapes, and addStep fills both tables. Nothing is rolled back on a
        // failure: what earlier steps did stays. An empty array runs no step and holds with 0
        // steps.
        const std::string failure = m_impl->steps.at(s.name)(s.step);
        if (!failure.empty())
            return {ScriptOutcome::Failed, "step " + std::to_string(i + 1) + " (" + s.name + ") failed: " + failure};
    }
    return {ScriptOutcome::Held, "script held: " + std::to_string(script->size()) + " steps"};
}

} // namespace velvane::app
