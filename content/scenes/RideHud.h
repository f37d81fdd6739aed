#pragma once
// The ride's screen: one canvas "Canvas" (1280x720 reference) holding
//   HUD          the in-ride display the ride manager hides for its popups: pause button,
//                the road's preview again ("ShowRoad"), level label, distance slider, speed readout, coins and hearts, stamina
//                slider, rocket power and stabilizer texts, the pickup feedback and the
//                slow-motion hint, faint "brake" / "boost" hints at the bottom corners, and
//                the Tutorial panel over a player's first ride
//   PopupWin     score, level line, style line, three stars, NextLevel / Retry / Menu
//   PopupLoose   level line, the loss screenshot, Retry / Menu
//   PopupPause   Resume / Menu
// Object names are stable for scripts: "Canvas/PopupWin/NextLevel", "Canvas/HUD/Pause".
// Buttons are wired by buildRideScene, which knows the ride manager.
#include <vector>

namespace vv {
class Button;
class GameObject;
class Image;
class Popup;
class Scene;
class Slider;
class Text;
} // namespace vv

namespace velvane::content::scenes {

struct RideHud {
    vv::GameObject* canvas = nullptr;
    vv::GameObject* hud = nullptr;
    vv::Button* pause = nullptr;
    vv::Button* showRoad = nullptr;
    vv::Text* level = nullptr;
    vv::Slider* distance = nullptr;
    vv::Text* speed = nullptr;
    vv::Text* coins = nullptr;
    vv::Text* hearts = nullptr;
    vv::Slider* stamina = nullptr;
    vv::Text* power = nullptr;
    vv::Text* stabilizer = nullptr;
    vv::Text* pickup = nullptr;
    vv::GameObject* slowMotion = nullptr;

    vv::Popup* win = nullptr;
    vv::Text* score = nullptr;
    vv::Text* levelLine = nullptr;
    vv::Text* style = nullptr;
    std::vector<vv::GameObject*> stars;
    vv::Button* nextLevel = nullptr;
    vv::Button* retryWin = nullptr;
    vv::Button* menuWin = nullptr;

    vv::Popup* loose = nullptr;
    vv::Text* looseLevelLine = nullptr;
    vv::Image* screenshot = nullptr;
    vv::Button* retryLoose = nullptr;
    vv::Button* menuLoose = nullptr;

    vv::Popup* paused = nullptr;
    vv::Button* resume = nullptr;
    vv::Button* menuPause = nullptr;
    vv::Button* settings = nullptr; // opens the settings panel
};

RideHud buildRideHud(vv::Scene& scene);

} // namespace velvane::content::scenes
