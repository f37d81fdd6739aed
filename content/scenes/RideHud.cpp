/*
 * Builds the ride's canvas: the in-ride display and the win, loss and pause popups. Each builder
 * places its widgets and stores pointers to the ones that change or get clicked in the RideHud it
 * is passed, which buildRideHud then returns. No button is given an action here, and the readouts
 * hold starting texts until someone writes to them through those pointers. The canvas and the HUD
 * object must come first, because the builders dereference them.
 */
#include "content/scenes/RideHud.h"

#include <string>

#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/core/Scene.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "ride/HideAfter.h"
#include "ride/TutorialPanel.h"

namespace velvane::content::scenes {
namespace {

using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
using vv::ui::Placement;
using namespace parts;

// A slider running from 0 to 1 and starting at 0, so callers must scale their value to that range:
// 300 of 1200 metres is 0.25.
vv::Slider& bar(GameObject& parent, const char* name, Placement at, Color fill) {
    vv::Slider& s = vv::ui::makeSlider(parent, name, 0, 1, 0, at);
    s.setInteractable(false); // a readout, not a control
    // The parts are looked up by the names makeSlider gives them. If a name does not match, the
    // bar keeps its default look instead of failing.
    if (GameObject* f = s.gameObject().find("Fill Area/Fill")) f->getComponent<vv::Image>()->color = fill;
    // A readout needs no handle.
    if (GameObject* h = s.gameObject().find("Handle Slide Area")) h->setActive(false);
    return s;
}

// Over the first ride only, for a few seconds; it catches no touch, so the ride goes on.
void buildTutorial(GameObject& hud) {
    // Three lines at heights 44, 0 and -44, with text keys numbered from 1 to 3. The last line is
    // larger and gold, so it stands out from the two above.
    GameObject& p = panel(hud, "Tutorial", {{660, 150}, {0, 0}, {0.5f, 0.64f}});
    for (int i = 0; i < 3; ++i)
        localText(p, ("Line" + std::to_string(i + 1)).c_str(), ("tutorial.line" + std::to_string(i + 1)).c_str(), {{640, 40}, {0, 44.0f - 44.0f * static_cast<float>(i)}},
             i == 2 ? 24 : 22, TextAnchor::MiddleCenter, i == 2 ? kGold : Color::white())
            .raycastTarget = false;
    // The panel carries two components: this one with its time of 8 seconds, and TutorialPanel
    // beside it. The panel is left active here, unlike the pickup text and the slow-motion hint.
    auto& hide = p.addComponent<ride::HideAfter>();
    hide.seconds = 8;
    hide.popScale = 1;
    p.addComponent<ride::TutorialPanel>();
}

// Needs ui.hud to be set. Positions are measured from the anchor given last in each placement,
// such as {0, 1} for the top left corner, so the panels keep to their corners when the screen's
// shape changes.
void buildHud(RideHud& ui) {
    GameObject& hud = *ui.hud;
    ui.pause = &vv::ui::makeButton(hud, "Pause", "", {{64, 64}, {24, -24}, {0, 1}});
    ui.pause->gameObject().getComponent<vv::Image>()->color = Color{0.2f, 0.45f, 0.85f, 0.85f};
    icon(ui.pause->gameObject(), "Icon", icons::pause(), Color::white(), {{40, 40}});
    // The same size and column as the pause button: 76 units lower with a height of 64, which
    // leaves a gap of 12.
    ui.showRoad = &vv::ui::makeButton(hud, "ShowRoad", "", {{64, 64}, {24, -100}, {0, 1}});
    ui.showRoad->gameObject().getComponent<vv::Image>()->color = Color{0.2f, 0.45f, 0.85f, 0.85f};
    icon(ui.showRoad->gameObject(), "Icon", icons::camera(), Color::white(), {{44, 44}});
    ui.level = &text(hud, "Level", "", {{220, 44}, {104, -34}, {0, 1}}, 30, TextAnchor::MiddleLeft);

    // The captions at the two ends are fixed; only the slider between them is kept in ui.
    GameObject& track = panel(hud, "DistancePanel", {{560, 40}, {0, -14}, {0.5f, 1}});
    localText(track, "Start", "hud.start", {{60, 30}, {6, 0}, {0, 0.5f}}, 16, TextAnchor::MiddleCenter, kHint);
    ui.distance = &bar(track, "Distance", {{400, 22}, {0, 0}}, Color::fromBytes(255, 205, 60));
    localText(track, "Finish", "hud.finish", {{60, 30}, {-6, 0}, {1, 0.5f}}, 16, TextAnchor::MiddleCenter, kHint);

    GameObject& speed = panel(hud, "SpeedPanel", {{170, 86}, {0, -66}, {0.5f, 1}});
    // The number and its unit are separate texts, so an update writes the number alone and the
    // unit stays localized.
    ui.speed = &text(speed, "Speed", "0", {{170, 60}, {0, 10}}, 50);
    localText(speed, "SpeedUnit", "hud.speed_unit", {{170, 22}, {0, -30}}, 18, TextAnchor::MiddleCenter, kHint);

    GameObject& coins = panel(hud, "CoinsPanel", {{170, 52}, {-24, -24}, {1, 1}});
    icon(coins, "CoinIcon", icons::coin(), kGold, {{40, 40}, {8, 0}, {0, 0.5f}});
    ui.coins = &text(coins, "Coins", "0", {{110, 44}, {-8, 0}, {1, 0.5f}}, 30, TextAnchor::MiddleRight);

    GameObject& hearts = panel(hud, "HeartsPanel", {{130, 52}, {-204, -24}, {1, 1}});
    icon(hearts, "HeartIcon", icons::heart(), kHeart, {{38, 38}, {8, 0}, {0, 0.5f}});
    ui.hearts = &text(hearts, "Hearts", "0", {{70, 44}, {-8, 0}, {1, 0.5f}}, 30, TextAnchor::MiddleRight);

    // The bar is 396 wide in a panel of 420, leaving 12 on either side, and sits below its
    // caption.
    GameObject& stamina = panel(hud, "StaminaPanel", {{420, 62}, {24, 24}, {0, 0}});
    localText(stamina, "StaminaLabel", "hud.stamina", {{400, 22}, {0, 16}}, 18, TextAnchor::MiddleLeft, kHint);
    ui.stamina = &bar(stamina, "Stamina", {{396, 26}, {0, -10}}, Color::fromBytes(70, 220, 230));

    GameObject& cart = panel(hud, "CartPanel", {{280, 62}, {-24, 24}, {1, 0}});
    icon(cart, "PowerIcon", icons::bolt(), kGold, {{36, 36}, {10, 0}, {0, 0.5f}});
    localText(cart, "PowerLabel", "hud.rocket", {{110, 26}, {56, 14}, {0, 0.5f}}, 20, TextAnchor::MiddleLeft, kHint);
    // The 100 here and the 0 of the stabilizer are starting texts, not limits.
    ui.power = &text(cart, "Power", "100", {{90, 26}, {-14, 14}, {1, 0.5f}}, 22, TextAnchor::MiddleRight);
    localText(cart, "StabilizerLabel", "hud.stabilizer", {{130, 26}, {56, -14}, {0, 0.5f}}, 20, TextAnchor::MiddleLeft,
         kHint);
    ui.stabilizer = &text(cart, "Stabilizer", "0", {{90, 26}, {-14, -14}, {1, 0.5f}}, 22, TextAnchor::MiddleRight);

    localText(hud, "BrakeHint", "hud.brake_hint", {{400, 26}, {24, 92}, {0, 0}}, 18, TextAnchor::MiddleLeft,
         kHint);
    localText(hud, "BoostHint", "hud.boost_hint", {{400, 26}, {-24, 92}, {1, 0}}, 18,
         TextAnchor::MiddleRight, kHint);

    // The +50 is a starting text as well; whoever shows the pickup writes the real amount first.
    ui.pickup = &text(hud, "PickCoins", "+50", {{300, 70}, {0, 0}, {0.5f, 0.6f}}, 56);
    // Shown for 0.9 seconds at a time. The object begins inactive, so nothing appears until it is
    // switched on.
    ui.pickup->gameObject().addComponent<ride::HideAfter>().seconds = 0.9f;
    ui.pickup->gameObject().setActive(false);

    buildTutorial(hud);

    // Anchored at 0.72 of the height, the pickup text at 0.6. On a height of 720 that is about 518
    // against 432, so both can be on screen without overlapping.
    vv::Text& slow = localText(hud, "SlowMotion", "hud.slow_motion", {{500, 56}, {0, 0}, {0.5f, 0.72f}}, 36,
                          TextAnchor::MiddleCenter, Color::fromBytes(150, 230, 255));
    // The object is stored, not the text, because the hint is only switched on and off and its
    // wording never changes through ui.
    ui.slowMotion = &slow.gameObject();
    ui.slowMotion->setActive(false);
}

// Appends to ui.stars, so it must run once on a fresh RideHud; a second run would leave six
// entries.
void buildWinPopup(RideHud& ui) {
    ui.win = &vv::ui::makePopup(*ui.canvas, "PopupWin", kPopup, {{640, 470}});
    GameObject& p = ui.win->gameObject();
    localText(p, "Title", "win.title", {{580, 54}, {0, -17}, {0.5f, 1}}, 40, TextAnchor::MiddleCenter, kGold);
    ui.levelLine = &text(p, "LevelNum", "", {{580, 36}, {0, -74}, {0.5f, 1}}, 26);
    // One sprite serves all six images; icons::star() draws a new texture at each call.
    const auto starShape = icons::star();
    for (int i = 0; i < 3; ++i)
        icon(p, ("StarSlot" + std::to_string(i + 1)).c_str(), starShape, kDim,
             {{96, 96}, {static_cast<float>(i - 1) * 116, -124}, {0.5f, 1}});
    // The gold stars lie exactly over the dim slots and are made after them, so a lit star covers
    // its slot. The offsets are -116, 0 and 116, which leaves 20 between stars 96 wide.
    for (int i = 0; i < 3; ++i) {
        vv::Image& star = icon(p, ("Star" + std::to_string(i + 1)).c_str(), starShape, kGold,
                               {{96, 96}, {static_cast<float>(i - 1) * 116, -124}, {0.5f, 1}});
        star.gameObject().setActive(false);
        // Pushed from left to right: stars[0] is the leftmost, so lighting the first two entries
        // shows a score of two stars.
        ui.stars.push_back(&star.gameObject());
    }
    localText(p, "ScoreLabel", "win.score", {{200, 44}, {-110, -240}, {0.5f, 1}}, 26, TextAnchor::MiddleRight, kHint);
    ui.score = &text(p, "Score", "0", {{220, 52}, {120, -236}, {0.5f, 1}}, 44, TextAnchor::MiddleLeft);
    localText(p, "StyleLabel", "win.style", {{200, 36}, {-110, -294}, {0.5f, 1}}, 22, TextAnchor::MiddleRight, kHint);
    ui.style = &text(p, "Style", "", {{220, 36}, {120, -294}, {0.5f, 1}}, 26, TextAnchor::MiddleLeft);
    // Three buttons 170 wide at -200, 0 and 200, so 30 apart. The green one is the way forward:
    // NextLevel here, Retry on the loss popup.
    ui.retryWin = &localButton(p, "Retry", "ride.retry", {{170, 60}, {-200, 56}, {0.5f, 0}}, kButton);
    ui.menuWin = &localButton(p, "Menu", "ride.menu", {{170, 60}, {0, 56}, {0.5f, 0}}, kButton);
    ui.nextLevel = &localButton(p, "NextLevel", "win.next_level", {{170, 60}, {200, 56}, {0.5f, 0}}, kGo);
}

void buildLoosePopup(RideHud& ui) {
    ui.loose = &vv::ui::makePopup(*ui.canvas, "PopupLoose", kPopup, {{600, 480}});
    GameObject& p = ui.loose->gameObject();
    localText(p, "Title", "loose.title", {{560, 54}, {0, -15}, {0.5f, 1}}, 36, TextAnchor::MiddleCenter,
         Color::fromBytes(255, 120, 100));
    ui.looseLevelLine = &text(p, "LevelNum", "", {{560, 32}, {0, -70}, {0.5f, 1}}, 24);
    // The image is created without a picture, which has to be set later through ui.screenshot.
    // Keeping the aspect stops a picture of another shape from being stretched to 512 by 270.
    ui.screenshot = &vv::ui::makeImage(p, "Screenshot", Color::white(), {{512, 270}, {0, 4}});
    ui.screenshot->preserveAspect = true;
    ui.screenshot->raycastTarget = false;
    ui.retryLoose = &localButton(p, "Retry", "ride.retry", {{190, 60}, {-110, 52}, {0.5f, 0}}, kGo);
    ui.menuLoose = &localButton(p, "Menu", "ride.menu", {{190, 60}, {110, 52}, {0.5f, 0}}, kButton);
}

void buildPausePopup(RideHud& ui) {
    ui.paused = &vv::ui::makePopup(*ui.canvas, "PopupPause", kPopup, {{420, 460}}); // room for the ghost switch
    GameObject& p = ui.paused->gameObject();
    localText(p, "Title", "pause.title", {{380, 60}, {0, -22}, {0.5f, 1}}, 40);
    // Resume and Settings are 120 apart and 60 tall, so exactly 60 units stay free between them
    // for that offer.
    ui.resume = &localButton(p, "Resume", "pause.resume", {{260, 60}, {0, 104}}, kGo); // above the advert offer at 46
    ui.settings = &localButton(p, "Settings", "settings.title", {{260, 60}, {0, -16}}, kButton);
    ui.menuPause = &localButton(p, "Menu", "ride.menu", {{260, 60}, {0, -92}}, kButton);
}

} // namespace

// The popups are built after the HUD, as later children of the same canvas, so they draw over it.
// The result holds plain pointers into the scene and is valid only while those objects live.
RideHud buildRideHud(vv::Scene& scene) {
    RideHud ui;
    ui.canvas = &vv::ui::makeCanvas(scene, "Canvas").gameObject();
    ui.hud = &scene.createObject("HUD", ui.canvas);
    ui.hud->addComponent<vv::RectTransform>().stretch();
    buildHud(ui);
    buildWinPopup(ui);
    buildLoosePopup(ui);
    buildPausePopup(ui);
    return ui;
}

} // namespace velvane::content::scenes
