#pragma once
// The track module kit, built in code as templates in the engine's template scene (they get no
// callbacks until cloned). Every module lies in the x–y plane and runs from its local origin
// towards −x. Its root is a snapping piece; its child "Sockets" holds the entry socket (at the
// origin, +Z pointing +x, out of the module) and then the exit socket (at the road's end, +Z
// along the road's end tangent, +Y up from the surface), both on the one track joint: modules
// snap only to modules and a link adds no physics, so a road stays static. Coin and power-up
// modules have no length: they float a pickup over the joint where they are placed. Names are
// unique and none contains another, so lookups by name fragment stay unambiguous. A new module
// is one builder function and one line in the catalogue; finishing it through the profile
// gives it its piece and sockets. Call registerModuleTemplates once the engine exists; it is
// idempotent.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vv {
class Engine;
class GameObject;
} // namespace vv

namespace velvane::snapping {
class InGameSnappable;
class SnapJoint;
} // namespace velvane::snapping

namespace velvane::content::track {

// The two fixed start pieces every road begins with, in road order.
inline constexpr const char* kStartPiece = "startNONEEDED";
inline constexpr const char* kSecondStartPiece = "start2NONEEDED";

// The length of the "straight" module, metres.
inline constexpr float kStraightLength = 10;

// The joint asset every module socket shares (one for the process: assets hold no state).
const std::shared_ptr<snapping::SnapJoint>& trackJoint();

void registerModuleTemplates(vv::Engine& engine);
// The template of that exact name (registering the kit first when needed), or nullptr.
vv::GameObject* moduleTemplate(vv::Engine& engine, std::string_view name);
// Every module of the kit in catalogue order, the two fixed start pieces first.
std::vector<std::string> moduleNames();

// Where a player builds: makes a module (a template, so that its clones follow, or one clone)
// draggable under the pointer with the kit's see-through ghost and hover outline. Never on a
// road being ridden: a touch there must not move the track. Idempotent; a second call only
// restates draggingRemovesFromGroup (true: a dragged module leaves its group alone; false: the
// whole group moves with it). Defined in DraggableModule.cpp.
snapping::InGameSnappable& makeDraggable(vv::GameObject& module, bool draggingRemovesFromGroup);

} // namespace velvane::content::track
