#pragma once
// Building a level from its record out of a catalogue of templates, as the community ride and
// the bulk loader do: each module entry (up to AmountModules) cloned under parent at its world
// position and Euler rotation, named as its template; the template is the first whose name
// contains the stored name; a name without one is skipped with its log line.
#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "platform/core/Ref.h"

namespace vv {
class Engine;
class GameObject;
} // namespace vv

namespace velvane::sharing {

int findModuleByName(const std::vector<vv::Ref<vv::GameObject>>& modules, const std::string& name);
void placeModules(vv::Engine& engine, const common::CustomLevel& level,
                  const std::vector<vv::Ref<vv::GameObject>>& modules, vv::GameObject& parent);

} // namespace velvane::sharing
