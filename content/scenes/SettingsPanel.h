#pragma once
// The settings of every scene a player can start in: the panel (music and sound switches,
// language with its flag, graphics quality; in the menu also the volume slider and the one
// switch for all sound), the copy of the music object (SoundSettings, which keeps the first
// copy of the run and hands it this scene's panel) and the language switch applied at start.
// The menu adds its kit's sound and music buttons and the button that opens the panel.
namespace vv {
class GameObject;
class Popup;
class Scene;
} // namespace vv

namespace velvane::content::scenes {

enum class SettingsPlace { Menu, Ride };

vv::Popup& buildSettings(vv::Scene& scene, vv::GameObject& canvas, SettingsPlace place);

// The gear that opens the live panel, and the kit's sound and music buttons
// ("Canvas/SoundButton/Button", "Canvas/MusicButton/Button").
void buildMenuSoundButtons(vv::Scene& scene, vv::GameObject& canvas);

} // namespace velvane::content::scenes
