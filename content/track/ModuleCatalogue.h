#pragma once
// The track module kit, built in code as templates in the engine's template scene (they get no
// callbacks until cloned). Every module lies in the x–y plane and runs from its local origin
// towards −x; its child "Sockets" holds the entry socket (at the origin, +Z pointing +x, out
// of the module) and then the exit socket (at the road's end, +Z along the road's end tangent,
// +Y up from the surface). Coin and power-up modules have no length: they float a pickup over
// the joint where they are placed. Names are unique and none contains another, so lookups by
// name fragment stay unambiguous. Call registerModuleTemplates once the engine exists; it is
// idempotent.
#include <string>
#include <string_view>
#include <vector>

namespace vv {
class Engine;
class GameObject;
} // namespace vv

namespace velvane::content::track {

// The two fixed start pieces every road begins with, in road order.
inline constexpr const char* kStartPiece = "startNONEEDED";
inline constexpr const char* kSecondStartPiece = "start2NONEEDED";

void registerModuleTemplates(vv::Engine& engine);
// The template of that exact name (registering the kit first when needed), or nullptr.
vv::GameObject* moduleTemplate(vv::Engine& engine, std::string_view name);
// Every module of the kit in catalogue order, the two fixed start pieces first.
std::vector<std::string> moduleNames();

} // namespace velvane::content::track
