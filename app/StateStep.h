#pragma once
// The scripted player's "dump_state" step: {"dump_state": "file.txt"} writes what a replay of
// the same road, seed and touches must give again bit for bit: the frame and times, every active
// object's world position and rotation, every rigidbody's velocities, the ride's counters and
// every stored setting, one line each, floats in hexadecimal so that equal text means equal bits.
// It logs one line with the FNV-1a hash of that text:
//   state: hash 0123456789abcdef over 412 lines
// The step fails only when the file cannot be written.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vv {
class Engine;
}

namespace velvane::app {

// "" when the argument is a file name, else what it wants.
std::string validateStateStep(const nlohmann::json& argument);

std::string stateStep(vv::Engine& engine, const nlohmann::json& argument);

} // namespace velvane::app
