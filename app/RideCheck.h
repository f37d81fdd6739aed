#pragma once
// --ride-check FILE: lays the level file out as the builder does, rides it with the autopilot
// and prints one line; 0 finished, 1 not finished, 2 the file cannot be ridden.
#include <string>

namespace vv {
class Engine;
}
namespace velvane::autopilot {
class Finger;
}

namespace velvane::app {

int runRideCheck(vv::Engine& engine, autopilot::Finger& finger, const std::string& file);

} // namespace velvane::app
