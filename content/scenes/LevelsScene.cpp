/*
 * Builds the level menu: three pages of level buttons, the counters, the popups and the side
 * features around them. The menu component is created early, because the builders store their
 * widgets in it and bind clicks to it. Popups and level decorations that serve as patterns are
 * kept under an inactive "Templates" object, and each level button gets the popup patterns through
 * its opener. Other builders then add adverts, settings, the online side and the economy panels to
 * the same canvas. Their order matters where one looks up what another made.
 */
#include "content/scenes/LevelsScene.h"

#include <string>

#include "content/EconomyValues.h"
#include "content/scenes/AdvertScreens.h"
#include "content/scenes/BuilderScene.h"
#include "content/scenes/CommunityScenes.h"
#include "content/scenes/ContactButtons.h"
#include "content/scenes/LevelSideView.h"
#include "content/scenes/LevelsOnline.h"
#include "content/scenes/PushReminder.h"
#include "content/scenes/RewardPanels.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/SceneBackdrops.h"
#include "content/scenes/SettingsPanel.h"
#include "content/scenes/ShowMe.h"
#include "content/scenes/UiParts.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/AnimatedButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LevelPager.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/DisableTimer.h"
#include "ride/EscapeClosesPopup.h"
#include "ride/InfoPanel.h"
#include "ride/LevelScene.h"
#include "ride/PlayPopup.h"
#include "ride/PlayPopupOpener.h"
#include "ride/SceneTransition.h"
#include "ride/SkipLevel.h"
#include "ride/UI_levels.h"
#include "ride/levelSelected.h"

namespace velvane::content {
namespace {

using namespace scenes::parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
using vv::ui::Placement;
namespace icons = scenes::icons;

constexpr int kPages = 3;
constexpr int kPerPage = 10;
// The pager and its page text are made for three full pages: a button for every built road.
static_assert(track::kRoadCount == kPages * kPerPage);
constexpr int kColumns = 5;
constexpr float kPageWidth = 1080;
constexpr float kPageHeight = 440;
constexpr float kButtonSize = 170;
// Distance between button centres; with 170 px buttons it leaves gaps of 30 px.
constexpr float kPitch = 200;

const Color kOpen = Color::fromBytes(45, 120, 215);
const Color kNew = Color::fromBytes(245, 160, 40);
const Color kClosed = kMuted;
const Color kStarOff{1, 1, 1, 0.3f};

// Fills the parent but takes no clicks, so what lies under it stays clickable.
GameObject& stretched(GameObject& parent, const char* name, Color color) {
    vv::Image& i = vv::ui::makePanel(parent, name, color);
    i.raycastTarget = false;
    return i.gameObject();
}

// A centred text that lets clicks through, so a label on a button does not block it.
vv::Text& label(GameObject& parent, const char* name, std::string value, Placement at, int size,
                Color color = Color::white()) {
    vv::Text& t = text(parent, name, std::move(value), at, size, TextAnchor::MiddleCenter, color);
    t.raycastTarget = false;
    return t;
}

// Same as label, but the text comes from a localization id and follows the language.
vv::Text& localLabel(GameObject& parent, const char* name, const char* id, Placement at, int size,
                     Color color = Color::white()) {
    vv::Text& t = localText(parent, name, id, at, size, TextAnchor::MiddleCenter, color);
    t.raycastTarget = false;
    return t;
}

// Three stars in a row under a child "Stars", as the menu hides them ("Stars/Star3").
GameObject& starRow(GameObject& parent, const char* name, Color color, Placement at, float size) {
    // The root between parent and row is needed for the path "Stars/Star3" to work from the
    // returned object. It stretches over the parent, so the row's placement still counts from the
    // parent's edges.
    GameObject& root = parent.scene().createObject(name, &parent);
    root.addComponent<vv::RectTransform>().stretch();
    GameObject& row = panel(root, "Stars", at, Color{0, 0, 0, 0});
    const auto shape = icons::star();
    // Stars are centred on the row, 1.05 sizes apart: at size 42 they stand at -44.1, 0 and 44.1.
    for (int s = 0; s < 3; ++s)
        icon(row, ("Star" + std::to_string(s + 1)).c_str(), shape, color,
             {{size, size}, {static_cast<float>(s - 1) * size * 1.05f, 0}});
    return root;
}

// Plain pointers that own nothing. The objects belong to the scene, and the struct only carries
// them from decorations to levelButtons.
struct Decorations {
    GameObject *open, *closed, *fresh, *lock, *stars, *starsNew, *number, *numberNew, *sticker;
};

// Makes one pattern of each look a level button can have. The pairs for normal and new levels
// share their placement and differ in colour, so exchanging one for the other does not move
// anything.
Decorations decorations(GameObject& templates) {
    Decorations d{};
    d.open = &stretched(templates, "OpenLevel", kOpen);
    d.closed = &stretched(templates, "ClosedLevel", kClosed);
    d.fresh = &stretched(templates, "NewLevel", kNew);
    d.lock = &icon(templates, "Lock", icons::lock(), Color{1, 1, 1, 0.8f}, {{72, 72}, {0, 4}}).gameObject();
    // The row is raised 26 px from the foot of the button, and the number is shifted up by 18 px
    // to leave room for it.
    d.stars = &starRow(templates, "Stars", kGold, {{150, 44}, {0, 26}, {0.5f, 0}}, 42);
    d.starsNew = &starRow(templates, "Stars_new", kStarOff, {{150, 44}, {0, 26}, {0.5f, 0}}, 42);
    d.number = &label(templates, "Number", "1", {{150, 80}, {0, 18}}, 60).gameObject();
    d.numberNew = &label(templates, "Number_new", "1", {{150, 80}, {0, 18}}, 60, Color::fromBytes(70, 35, 0)).gameObject();
    GameObject& sticker = panel(templates, "NewSticker", {{70, 30}, {-8, -8}, {1, 1}}, Color::fromBytes(220, 50, 60));
    localLabel(sticker, "Text", "menu.new", {{70, 30}}, 18);
    d.sticker = &sticker;
    return d;
}

// The qualified call picks the kit's function, which takes an object and a colour; this overload
// adds the click that closes the popup.
vv::Button& closeButton(vv::Popup& popup) {
    vv::Button& close = scenes::parts::closeButton(popup.gameObject(), kClosed);
    close.onClick.bind(popup, &vv::Popup::close);
    return close;
}

// Builds the pattern for the popup of a single level. It is active in itself but lies under the
// inactive templates, so nothing runs until a clone is placed elsewhere.
GameObject& playPopup(GameObject& templates) {
    vv::Popup& popup = vv::ui::makePopup(templates, "PlayPopup", kSheet, {{560, 640}});
    // A closed clone is destroyed instead of hidden, so each opening needs a new clone and starts
    // fresh.
    popup.destroyWhenClosed = true;
    GameObject& p = popup.gameObject();
    p.setActive(true); // the clone opens as it becomes active
    auto& play = p.addComponent<ride::PlayPopup>();
    play.Level_num = &label(p, "LevelNum", "", {{440, 60}, {0, -44}, {0.5f, 1}}, 44, kGold);
    play.enabledColor = kGold;
    play.disabledColor = kDim;
    const auto shape = icons::star();
    // Left uninitialized on purpose of the loop below, which fills all three before they are read.
    // The stars stand at -116, 0 and 116 px from the middle.
    vv::Image* stars[3];
    for (int s = 0; s < 3; ++s)
        stars[s] = &icon(p, ("Star" + std::to_string(s + 1)).c_str(), shape, kDim,
                         {{96, 96}, {static_cast<float>(s - 1) * 116, -140}, {0.5f, 1}});
    play.leftStarImage = stars[0];
    play.middleStarImage = stars[1];
    play.rightStarImage = stars[2];
    localText(p, "BestLabel", "popup.best_score", {{220, 40}, {-120, -232}, {0.5f, 1}}, 26, TextAnchor::MiddleRight, kHint);
    play.best_score = &text(p, "BestScore", "0", {{220, 48}, {130, -232}, {0.5f, 1}}, 40, TextAnchor::MiddleLeft);
    closeButton(popup);

    vv::Button& go = localButton(p, "Play", "popup.play", {{240, 72}, {0, 52}, {0.5f, 0}}, kGo);
    // The transition sits on the Play button itself, and the popup component reaches it through
    // play.st.
    auto& transition = go.gameObject().addComponent<ride::SceneTransition>();
    transition.NeedsLivesCheck = true;
    go.onClick.bind(transition, &ride::SceneTransition::PerformTransition);
    play.st = &transition;
    scenes::addShowMeButton(p);
    // At 200 px from the foot the strip and its text take up 200 to 334. That clears the hearts
    // note, which ends at 192, and the best score, whose lower edge is at 360.
    scenes::addLevelSideView(p, 200);
    // Called once st is set, so the popup component already has its transition at this point.
    play.SetLevel("mainScene");
    // Hearts spent while the popup was open: the transition shows this instead.
    GameObject& none = panel(p, "NoHeartsNote", {{500, 56}, {0, 136}, {0.5f, 0}}, kClosed);
    localLabel(none, "Text", "popup.no_hearts", {{500, 56}}, 26);
    // Hidden in the pattern, so a clone opens without the note.
    none.setActive(false);
    transition.NoHeartsPopup = &none;
    return p;
}

// Pattern for the popup shown when no hearts are left. It offers two ways to get some, a trade for
// coins and an advert. The price is read while the scene is built.
GameObject& noHeartsPopup(GameObject& templates) {
    vv::Popup& popup = vv::ui::makePopup(templates, "NoHeartsPopup", kSheet, {{520, 300}});
    popup.destroyWhenClosed = true;
    GameObject& p = popup.gameObject();
    p.setActive(true);
    icon(p, "Heart", icons::heart(), kHeart, {{96, 96}, {0, -40}, {0.5f, 1}});
    localLabel(p, "Title", "popup.no_hearts", {{480, 56}, {0, -150}, {0.5f, 1}}, 32);
    addHeartsTrade(p, economyValues().spendCoinsPrice);
    scenes::addAdvertHeartsOffer(p);
    closeButton(popup);
    return p;
}

// The text is handed back through into, a reference to a field of the menu component. Its width is
// the panel's less 60 px, which leaves room for the 40 px icon and the margins: a 150 px panel
// gets a 90 px text.
void counter(GameObject& canvas, const char* panelName, const char* textName, std::shared_ptr<vv::Sprite> sprite,
             Color tint, Placement at, vv::Ref<vv::Text>& into) {
    GameObject& box = panel(canvas, panelName, at);
    icon(box, "Icon", std::move(sprite), tint, {{40, 40}, {8, 0}, {0, 0.5f}});
    into = &text(box, textName, "0", {{at.size.x - 60, 44}, {-10, 0}, {1, 0.5f}}, 30, TextAnchor::MiddleRight);
}

vv::Button& arrow(GameObject& canvas, const char* name, bool right) {
    // The pages reach 540 px from the middle. With its centre at 588 and a width of 80, the arrow
    // begins at 548, 8 px outside them.
    vv::Button& b = button(canvas, name, "", {{80, 130}, {right ? 588.0f : -588.0f, -10}}, kPanel);
    icon(b.gameObject(), "Icon", icons::arrow(right), Color::white(), {{56, 56}});
    return b;
}

// Lays out all roads in one long strip, page after page, and gives each button an opener with its
// level. The decoration patterns are passed to the menu at the end.
void levelButtons(GameObject& group, GameObject& canvas, const Decorations& d, GameObject& popup,
                  GameObject& noHearts, ride::UI_levels& menu) {
    for (int i = 0; i < track::kRoadCount; ++i) {
        const int page = i / kPerPage;
        const int row = (i % kPerPage) / kColumns;
        const int column = i % kColumns;
        // The four steps between five columns span 800 px, so a margin of 140 px centres them on
        // the 1080 px page. For i = 17 the page is 1, the row 1 and the column 2, which gives x =
        // 1080 + 140 + 400 = 1620, the middle of the second page.
        const float x = static_cast<float>(page) * kPageWidth + (kPageWidth - kPitch * (kColumns - 1)) / 2 +
                        static_cast<float>(column) * kPitch;
        // The first row lies 100 px above the middle line and the second 100 px below it.
        const Placement at{{kButtonSize, kButtonSize}, {x, row == 0 ? kPitch / 2 : -kPitch / 2}, {0, 0.5f}};
        vv::AnimatedButton& b = vv::ui::makeAnimatedButton(group, "Level" + std::to_string(i + 1), "", at);
        // The button's own image is made fully transparent, which leaves its look to the
        // decorations.
        b.gameObject().getComponent<vv::Image>()->color = Color{1, 1, 1, 0};
        // The pivot is the anchor point: centre the button on x.
        b.gameObject().getComponent<vv::RectTransform>()->pivot = {0.5f, 0.5f};
        auto& opener = b.gameObject().addComponent<ride::PlayPopupOpener>();
        opener.popupTemplate = &popup;
        opener.NoHeartsTemplate = &noHearts;
        opener.m_canvas = &canvas;
        // Counts from 0, while the object names count from 1: "Level1" opens level 0.
        opener.level = i;
        b.onClick.bind(opener, &ride::PlayPopupOpener::OpenPopup);
        // Added in road order, so the index in menu.levels is the level number.
        menu.levels.emplace_back(&b.gameObject());
    }
    menu.OpenLevel = d.open;
    menu.ClosedLevel = d.closed;
    menu.NewLevel = d.fresh;
    menu.Lock = d.lock;
    menu.Stars = d.stars;
    menu.Stars_new = d.starsNew;
    menu.Number = d.number;
    menu.Number_new = d.numberNew;
    menu.NewSticker = d.sticker;
}

// Makes a window one page wide over a strip of three pages. The mask hides the pages outside the
// window, and the pager moves the strip behind it.
ride::LevelScene& pages(GameObject& canvas, ride::UI_levels& menu, GameObject& templates) {
    GameObject& viewport = panel(canvas, "Pages", {{kPageWidth, kPageHeight}, {0, -10}}, Color{0, 0, 0, 0.12f});
    viewport.addComponent<vv::RectMask>();
    GameObject& group = viewport.scene().createObject("Levels", &viewport);
    // The strip is 3240 px wide and fixed at its left edge, so the first page is in the window at
    // the start.
    group.addComponent<vv::RectTransform>().place({0, 0.5f}, {kPageWidth * kPages, kPageHeight});
    auto& pager = group.addComponent<vv::LevelPager>();
    pager.pageCount = kPages;
    pager.pageWidth = kPageWidth;
    // Maps the name of each turn to the page it ends on, counted from 0. Two turns end on page 1,
    // since the middle page can be reached from both sides.
    pager.turns = {{"Animation1", 1}, {"Animation2", 2}, {"Animation3", 1}, {"Animation4", 0}};
    // C++ leaves the order in which these arguments are evaluated open, so the three builders may
    // fill the templates in any order and must not depend on each other.
    levelButtons(group, canvas, decorations(templates), playPopup(templates), noHeartsPopup(templates), menu);

    auto& pagesControl = viewport.addComponent<ride::LevelScene>();
    pagesControl.levelGroup = &group;
    // The arrows are children of the canvas, not of the viewport, because the mask would clip them
    // there.
    pagesControl.prevLevelButton = &arrow(canvas, "Prev", false);
    pagesControl.nextLevelButton = &arrow(canvas, "Next", true);
    pagesControl.prevLevelButton->onClick.bind(pagesControl, &ride::LevelScene::TurnBack);
    pagesControl.nextLevelButton->onClick.bind(pagesControl, &ride::LevelScene::TurnOn);
    // The text is only a start value.
    pagesControl.levelText = &text(canvas, "PageText", "10/30", {{200, 40}, {0, 42}, {0.5f, 0}}, 28);
    return pagesControl;
}

// The visible button only opens the question; the reset itself runs from "Yes" alone.
void resetButton(GameObject& canvas, ride::UI_levels& menu) {
    vv::Popup& confirm = vv::ui::makePopup(canvas, "ResetConfirm", kSheet, {{600, 320}});
    GameObject& c = confirm.gameObject();
    localLabel(c, "Title", "reset.title", {{560, 56}, {0, -50}, {0.5f, 1}}, 36, kGold);
    localText(c, "Detail", "reset.detail", {{560, 40}, {0, -110}, {0.5f, 1}}, 22,
         TextAnchor::MiddleCenter, kHint);
    localButton(c, "Yes", "reset.yes", {{200, 64}, {-115, 50}, {0.5f, 0}}, Color::fromBytes(200, 60, 60))
        .onClick.bind(menu, &ride::UI_levels::HardReset);
    localButton(c, "No", "reset.no", {{200, 64}, {115, 50}, {0.5f, 0}}, kButton).onClick.bind(confirm, &vv::Popup::close);
    // Left alone, the question lapses.
    auto& lapse = c.addComponent<ride::DisableTimer>();
    lapse.timer = 10;
    // Closes the popup the same way "No" does. The Ref is checked because the popup may be gone by
    // the time the timer ends.
    lapse.OnTimerFinished.addListener([ref = vv::Ref<vv::Popup>(confirm)] {
        if (ref) ref->close();
    });
    localButton(canvas, "Reset", "menu.reset", {{220, 52}, {24, 24}, {0, 0}}, kClosed)
        .onClick.bind(confirm, &vv::Popup::open);
}

// Opens on every start until the player confirms it.
void infoPanel(GameObject& canvas, GameObject& menuObject) {
    vv::Popup& info = vv::ui::makePopup(canvas, "Info", kSheet, {{720, 420}});
    GameObject& p = info.gameObject();
    localLabel(p, "Title", "info.title", {{660, 60}, {0, -46}, {0.5f, 1}}, 40, kGold);
    // i runs from 0 to 3 and gives "Line1" to "Line4", with the ids "info.line1" to "info.line4",
    // at 120, 160, 200 and 240 px below the top.
    for (int i = 0; i < 4; ++i)
        localText(p, ("Line" + std::to_string(i + 1)).c_str(), ("info.line" + std::to_string(i + 1)).c_str(),
             {{660, 36}, {0, -120.0f - 40.0f * static_cast<float>(i)}, {0.5f, 1}}, 22, TextAnchor::MiddleCenter, kHint);
    // Placed on the menu object and not on the popup, so it can run while the popup is still
    // closed and open it.
    auto& panel = menuObject.addComponent<ride::InfoPanel>();
    panel.panel = &info;
    localButton(p, "Confirm", "info.confirm", {{220, 64}, {0, 44}, {0.5f, 0}}, kGo).onClick.bind(panel, &ride::InfoPanel::Confirm);
}

// The component sits on the button it serves, which gets a faded colour for when it is disabled.
void skipLevelButton(GameObject& canvas) {
    vv::Button& skip = localButton(canvas, "SkipLevel", "menu.skip_level", {{260, 52}, {-24, 24}, {1, 0}}, kButton);
    skip.colors.disabled = {0.45f, 0.45f, 0.5f, 0.45f};
    auto& skipLevel = skip.gameObject().addComponent<ride::SkipLevel>();
    skip.onClick.bind(skipLevel, &ride::SkipLevel::WatchAdForSkippingLevel);
}

} // namespace

// Sets up the shared objects first, then lets each builder add its part to the canvas.
void buildLevelsScene(vv::Scene& scene) {
    // The reset comes first, since it would otherwise undo the ambient colour set next. It also
    // clears what an earlier scene left in these shared settings.
    vv::RenderSettings::reset();
    vv::RenderSettings::ambientSkyColor = Color::fromBytes(30, 50, 85);

    // Carries the chosen level; the level popup's side view reads it from there.
    GameObject& carrier = scene.createObject("levelSelected");
    carrier.setTag("lvl");
    carrier.addComponent<ride::levelSelected>();

    GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    canvas.addComponent<ride::EscapeClosesPopup>();
    scenes::addMenuBackdrop(scene);
    stretched(canvas, "Background", Color{0.11f, 0.19f, 0.33f, 0.3f}); // the backdrop shows through
    // Stands outside the canvas, so it needs its own RectTransform for the stretched patterns to
    // refer to.
    GameObject& templates = scene.createObject("Templates");
    templates.addComponent<vv::RectTransform>().stretch();
    // Turned off before anything is added. The popup patterns are switched active while they are
    // built, and under an active parent they would open at once.
    templates.setActive(false);

    GameObject& menuObject = scene.createObject("Menu");
    menuObject.setTag("script");
    // Has to exist before the counters and pages, which write into its fields.
    auto& menu = menuObject.addComponent<ride::UI_levels>();

    localLabel(canvas, "Title", "menu.title", {{600, 70}, {0, -30}, {0.5f, 1}}, 40); // room for the Russian title between the top buttons
    counter(canvas, "HeartsPanel", "Hearts", icons::heart(), kHeart, {{150, 56}, {-214, -24}, {1, 1}}, menu.hearts_count);
    counter(canvas, "CoinsPanel", "Coins", icons::coin(), kGold, {{170, 56}, {-24, -24}, {1, 1}}, menu.coins_count);
    menu.lvlScene = &pages(canvas, menu, templates);
    resetButton(canvas, menu);
    skipLevelButton(canvas);
    // Only the openers are made here. The panels they open are built at the very end, so they come
    // after the rest of the canvas's children.
    const EconomyOpeners openers = buildEconomyOpeners(canvas, menuObject);
    scenes::buildLevelsAdverts(canvas, menuObject, economyValues());
    addBuilderButton(canvas);
    // Must come before buildLevelsOnline, which looks for "Community" on the canvas to disable it
    // while offline. If it were not there yet, that step would be skipped without a message.
    addCommunityButton(canvas, 252, -84, 188); // under the builder's right edge, clear of "Log in"
    scenes::buildMenuSoundButtons(scene, canvas);
    buildContactButtons(canvas);
    infoPanel(canvas, menuObject);
    scenes::buildSettings(scene, canvas, scenes::SettingsPlace::Menu);
    // Needs the menu object for its connectivity check and guard, and the menu component for the
    // ranking button.
    buildLevelsOnline(scene, canvas, menuObject, menu);
    scenes::buildPushReminder(canvas, menuObject);
    buildEconomyPanels(canvas, openers, menu);
}

} // namespace velvane::content
