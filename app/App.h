#pragma once
// Start-up and the run of the velvane executable: folders, settings, stored settings, the
// engine with its scenes, then the headless runner (scripted or not) or the desktop loop.
#include <string>
#include <vector>

namespace velvane::app {

// Returns the process exit code.
int runApp(const std::vector<std::string>& args);

} // namespace velvane::app
