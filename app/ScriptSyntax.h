#pragma once
// The scripted player's language without the player: reads a script's text into its steps and
// checks each step's shape before anything runs, so a bad script changes nothing. It needs no
// engine, so the tests and the fuzzer take it alone. Frame counts and seconds are capped at a
// day of simulated time (kMaxSeconds), numbers for stored settings at what their type holds.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace velvane::app {

inline constexpr double kMaxSeconds = 86400;
inline constexpr long long kMaxFrames = 86400 * 60;

// Checks a whole step object ({"touch": [x, y], "seconds": s}): "" when well formed, else what
// the step wants.
using StepShape = std::function<std::string(const nlohmann::json& step)>;
using StepShapes = std::map<std::string, StepShape>;

// The built-in steps' shapes: load, frames, seconds, click, touch, drag, key, type, set_pref,
// expect_log, expect_no_log, wait_log, expect_pref, expect_active, expect_inactive, expect_interactable,
// expect_not_interactable, expect_text, dump_prefs,
// dump_scene, screenshot.
StepShapes builtinStepShapes();

struct ScriptStep {
    std::string name;
    nlohmann::json step; // the whole step object
};

// The steps in order, or why the script is bad ("not valid JSON", "step 3 {...}: wants ...").
vv::Result<std::vector<ScriptStep>> parseScript(std::string_view text, const StepShapes& shapes);

} // namespace velvane::app
