#pragma once
// The shapes of the scripted player's pointer steps that hold the pointer down across frames,
// and of the snapping check (they run in DragSteps.cpp); engine-free, for the player, the tests
// and the fuzzer. Points are a path (the object's point on the screen) or [x, y] as fractions
// of the screen.
//   {"press": "path" | [x, y]}
//   {"move": {"to": "path" | [x, y], "seconds": s}}  or  {"move": {"by": ["A", "B"], "seconds": s}}
//   {"release": true}
//   {"scroll": n}                                     wheel notches, |n| ≤ 100
//   {"expect_connected": {"socket": "path", "to": "path" | null}}
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace velvane::app {

// "" when the step's argument is well formed, else what the step wants.
using ArgumentCheck = std::string (*)(const nlohmann::json& argument);
const std::map<std::string, ArgumentCheck>& dragStepChecks();

} // namespace velvane::app
