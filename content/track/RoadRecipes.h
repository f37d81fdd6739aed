#pragma once
// The thirty built-in roads of "mainScene": the module names of each (after the two fixed start
// pieces), the level record they assemble into, and where their level files live
// (assets/levels/level<N>.json, written by tools/roadgen). Page 1 (roads 1–10) grows from a
// gentle ride to jumps, traps and descents; page 2 brings one new idea a road (loops, hammer
// rows, gap series, throw-back and boost timing, climbs the cells pay for); page 3 combines
// them, and road 30 is the finale.
#include <filesystem>
#include <string>
#include <vector>

#include "common/CustomLevel.h"

namespace vv {
class Engine;
}

namespace velvane::content::track {

inline constexpr int kRoadCount = 30;
// The saving day written into the built-in level files.
inline constexpr const char* kBuiltInLevelDate = "12/23/2026";

// Module names of road 1..kRoadCount; empty for any other number.
std::vector<std::string> roadRecipe(int roadNumber);
// The record of that road as its level file holds it.
common::CustomLevel builtInLevel(vv::Engine& engine, int roadNumber);

// assets/levels/level<N>.json.
std::filesystem::path levelFile(int roadNumber);

} // namespace velvane::content::track
