#pragma once
// The scripted player's "monkey" step: {"monkey": {"seconds": 600, "seed": 7}} plays at
// random for that many seconds of simulated time, through the same pointer, key and typing
// path as a player's. About a third of its actions press the controls on screen (buttons,
// toggles, sliders, text fields, scroll views), so it gets into popups and other scenes; the
// rest tap, hold and drag at random points, press keys, type text and wait. It follows
// whatever scene is active, and has a frame drawn every two seconds so the UI's drawing runs
// too ("draw": false leaves the drawing to the game). Its random stream is its own, seeded by
// "seed": the game's stays as it was. "trace": true logs every action.
// It logs a line for each scene and each popup it reaches first, and one line at the end:
//   monkey: scene Demo at action 0, 0.0 s
//   monkey: popup Canvas/PopupPause at action 12, 3.4 s
//   monkey: seed 7, 600.0 s, 2140 actions (701 on controls), 2 scenes, 14 loads, 3 popups
// While it plays, a process that dies (a crash, a failed assertion, an uncaught exception, a
// sanitizer report) first prints "monkey: died at action N of seed S: <action>" to standard
// error, so the run can be replayed. It never fails the script.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane::app {

class ScriptActions;

// "" when the argument is a monkey run, else what it wants.
std::string validateMonkeyStep(const nlohmann::json& argument);

// Plays once: "" (the step holds), or why it cannot play in this run.
std::string runMonkey(vv::Engine& engine, ScriptActions* actions, const nlohmann::json& argument);

} // namespace velvane::app
