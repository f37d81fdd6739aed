#pragma once
// The ten built-in roads of "mainScene": the module names of each (after the two fixed start
// pieces), the level record they assemble into, and where their level files live
// (assets/levels/level<N>.json, written by tools/roadgen). Road 1 is short and gentle; the
// later roads grow longer and add jumps, traps and descents.
#include <filesystem>
#include <string>
#include <vector>

#include "builder/levelfile/CustomLevel.h"

namespace vv {
class Engine;
}

namespace velvane::content::track {

inline constexpr int kRoadCount = 10;
// The saving day written into the built-in level files.
inline constexpr const char* kBuiltInLevelDate = "12/23/2026";

// Module names of road 1..kRoadCount; empty for any other number.
std::vector<std::string> roadRecipe(int roadNumber);
// The record of that road as its level file holds it.
builder::levelfile::CustomLevel builtInLevel(vv::Engine& engine, int roadNumber);

// assets/levels/level<N>.json.
std::filesystem::path levelFile(int roadNumber);

} // namespace velvane::content::track
