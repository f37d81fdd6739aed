#pragma once
// "Show me": the game's own autopilot rides an open level for the player. The level popup
// gets a button "ShowMe" that marks the carrier shown and fades to the ride without the lives
// check; in a shown ride (SessionManager::Shown) no heart is taken and nothing is stored, the
// autopilot steers every frame through the input system, logs the outcome's line (as the
// script's "ride" step does) and fades back to "Levels" a moment after the end.
namespace vv {
class GameObject;
class Scene;
} // namespace vv

namespace velvane::content::scenes {

void addShowMeButton(vv::GameObject& popup);
// On the ride's session object; idle in a ride nobody asked to be shown.
void addShowMeRide(vv::GameObject& session);

} // namespace velvane::content::scenes
