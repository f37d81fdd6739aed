/*
 * Builds the advert screens of the level menu and of a ride, then hands their widgets to the
 * economy components that run them. The builders share one pattern: helpers make an offer button,
 * a notice or a countdown, and the builder stores its address in a field of PlayRewardedAds,
 * AdsTimer or AdsInGame. An offer made by advertOffer() carries only a kind number, which a press
 * passes to the registered AdvertService. Notices, confirmations and countdowns start hidden. The
 * popups and the ride's HUD must exist before their offers are added, as they are used without a
 * check.
 */
#include "content/scenes/AdvertScreens.h"

#include <string>

#include "common/AdvertService.h"
#include "content/EconomyValues.h"
#include "content/scenes/RideHud.h"
#include "content/scenes/UiParts.h"
#include "economy/ADInitializator.h"
#include "economy/AdsInGame.h"
#include "economy/AdsTimer.h"
#include "economy/PlayRewardedAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/RewardedAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/HideAfter.h"
#include "ride/SessionManager.h"

namespace velvane::content::scenes {
namespace {

using namespace parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
using vv::ui::Placement;

const Color kAdvert = Color::fromBytes(150, 70, 200);
const Color kWarn = Color::fromBytes(255, 140, 110);

// Made hidden and deaf to the pointer, so that once shown it does not block presses on what lies
// under it. The returned reference lets the caller keep the text, or its object when only showing
// and hiding matters.
vv::Text& notice(GameObject& parent, const char* name, const char* id, Placement at, Color color = kHint) {
    vv::Text& t = localText(parent, name, id, at, 22, TextAnchor::MiddleCenter, color);
    t.raycastTarget = false;
    t.gameObject().setActive(false);
    return t;
}

// Shows for a few seconds after a paid video, over whatever is open.
GameObject& confirmation(GameObject& canvas, const char* name, const char* id, int amount) {
    GameObject& box = panel(canvas, name, {{460, 70}, {0, -250}}, kGo);
    localText(box, "Text", id, {{440, 60}}, 30, TextAnchor::MiddleCenter, Color::white(), {std::to_string(amount)})
        .raycastTarget = false;
    box.addComponent<ride::HideAfter>().seconds = 3;
    box.setActive(false);
    return box;
}

// The countdown that stands in for the offers while the adverts cool down.
GameObject& timerPanel(GameObject& parent, Placement at, vv::Ref<vv::Text>& into) {
    GameObject& box = panel(parent, "TimerPanel", at);
    localText(box, "Label", "ads.next_in", {{at.size.x / 2, at.size.y}, {-at.size.x / 4 - 8, 0}}, 22, TextAnchor::MiddleRight,
         kHint);
    into = &text(box, "Timer", "[0:0]", {{at.size.x / 2, at.size.y}, {at.size.x / 4, 0}}, 30, TextAnchor::MiddleLeft, kGold);
    box.setActive(false);
    return box;
}

// Asks the registered advert service for a video of that kind.
// The advert service's video speaks in the game's words.
void setVideoTexts() { vv::RewardedAds::setTexts({"ads.video_title", "ads.video_line", "ads.video_skip", "ads.video_close"}); }

void askFor(vv::Button& offer, int kind) {
    offer.colors.disabled = {0.45f, 0.45f, 0.5f, 0.45f};
    offer.onClick.addListener([kind] {
        // The service is looked up at each press, not when the button is built, so it may be
        // registered later; with none registered the press does nothing.
        if (common::AdvertService* ads = common::AdvertService::registered()) ads->ShowRewardedVideo(kind);
    });
}

// The amount only fills the label. What the service gets is the kind, so a reward changed
// elsewhere has to be changed here too or the button promises another sum.
vv::Button& advertOffer(GameObject& parent, const char* name, const char* id, int amount, int kind, Placement at) {
    vv::Button& offer = localButton(parent, name, id, at, kAdvert, {std::to_string(amount)});
    askFor(offer, kind);
    return offer;
}

} // namespace

// To be called once for a popup: each call makes it 80 taller and adds another button. The popup
// must have a RectTransform.
void addAdvertHeartsOffer(GameObject& popup) {
    // Room above the coins trade at the popup's foot.
    popup.getComponent<vv::RectTransform>()->sizeDelta.y += 80;
    advertOffer(popup, "AdsHearts", "ads.hearts_video", EconomyValues{}.HeartsReward, 2,
                {{320, 56}, {0, 116}, {0.5f, 0}});
}

economy::PlayRewardedAds& buildLevelsAdverts(GameObject& canvas, GameObject& menuObject, const EconomyValues& values) {
    vv::Popup& window = vv::ui::makePopup(canvas, "Adverts", kSheet, {{620, 420}});
    GameObject& w = window.gameObject();
    localText(w, "Title", "ads.title", {{560, 56}, {0, -44}, {0.5f, 1}}, 38, TextAnchor::MiddleCenter, kGold);
    closeButton(w, kMuted).onClick.bind(window, &vv::Popup::close);

    setVideoTexts();
    auto& ads = menuObject.addComponent<economy::PlayRewardedAds>();
    ads.LevelsScene = true;
    ads.gameId = values.gameId;
    ads.mySurfacingId = values.mySurfacingId;
    ads.GoldReward = values.GoldReward;
    ads.HeartsReward = values.HeartsReward;

    // Fully transparent, this panel only groups the offers and the countdown, so that one
    // setActive() shows or hides both.
    GameObject& view = panel(w, "ViewAdsPanel", {{560, 200}, {0, 10}}, Color{0, 0, 0, 0});
    ads.ViewAdsPanel = &view;
    // Shares the position {0, 30} with the timer panel below, so the countdown appears where the
    // buttons were. The two buttons span -260 to -10 and 10 to 260, inside the 560 of the row.
    GameObject& offers = panel(view, "AdsButtons", {{560, 90}, {0, 30}}, Color{0, 0, 0, 0});
    ads.AdsButtonGold = &advertOffer(offers, "AdsButtonGold", "ads.coins", values.GoldReward,
                                     1, {{250, 72}, {-135, 0}});
    ads.AdsButtonHearts = &advertOffer(offers, "AdsButtonHearts",
                                       "ads.hearts", values.HeartsReward, 2, {{250, 72}, {135, 0}});
    auto& timer = menuObject.addComponent<economy::AdsTimer>();
    timer.AdsWindow = &w;
    timer.AdsButtons = &offers;
    timer.minutesDelay = values.minutesDelay;
    // One call fills two fields: text_timer through the reference argument, timerPanel through the
    // result.
    timer.timerPanel = &timerPanel(view, {{520, 72}, {0, 30}}, timer.text_timer);

    // The four notices are stacked 40 apart so that they can show together. The last one reaches
    // down to -198, just inside the window's lower edge at -210.
    ads.tWait = &notice(w, "Wait", "ads.wait", {{560, 36}, {0, -60}});
    ads.tNoSkip = &notice(w, "NoSkip", "ads.skipped", {{560, 36}, {0, -100}}, kWarn);
    ads.tNoAds = &notice(w, "NoAds", "ads.no_ads", {{560, 36}, {0, -140}}, kWarn);
    ads.ErrorToShow = &notice(w, "Error", "ads.error", {{560, 36}, {0, -180}}, kWarn).gameObject();

    // In the order of kinds 1, 2 and 3: coins, hearts, daily hearts. They are children of the
    // canvas and not of the window, so they can show with the window closed.
    ads.NotificationForAdsViewed = {&confirmation(canvas, "GoldReceived", "ads.coins_received", values.GoldReward),
                                    &confirmation(canvas, "HeartsReceived", "ads.hearts_received", values.HeartsReward),
                                    &confirmation(canvas, "DailyHeartsReceived", "ads.hearts_received", economy::PlayRewardedAds::kDailyHearts)};
    // The daily notice's offer, when the menu has one.
    if (GameObject* daily = canvas.find("Notification/Ads")) {
        ads.AdsButtonEveryDayHearts = daily->getComponent<vv::Button>();
        if (ads.AdsButtonEveryDayHearts) askFor(*ads.AdsButtonEveryDayHearts, 3);
    }

    // Each opening offers again what the last paid video hid, without the last notices. Top left:
    // the shop and the wheel open from the foot of the menu.
    vv::Button& open = localButton(canvas, "OpenAdverts", "ads.open", {{200, 56}, {24, -24}, {0, 1}}, kAdvert);
    // The view and the notices are put right before the window opens, so it never appears in its
    // last state. The listener holds Refs and tests each one at the press.
    open.onClick.addListener([window = vv::Ref<vv::Popup>(window), view = vv::Ref<GameObject>(view),
                              notices = std::vector<vv::Ref<vv::Text>>{ads.tNoSkip, ads.tNoAds}] {
        if (view) view->setActive(true);
        for (const auto& n : notices)
            if (n) n->gameObject().setActive(false);
        if (window) window->open();
    });
    menuObject.addComponent<economy::ADInitializator>().gameId = ads.gameId;
    return ads;
}

void buildRideAdverts(RideHud& hud, ride::SessionManager& session, const EconomyValues& values) {
    // An object of its own keeps PlayRewardedAds and its timer active while the loss and pause
    // popups are hidden.
    GameObject& holder = hud.canvas->scene().createObject("RideAdverts");
    setVideoTexts();
    auto& ads = holder.addComponent<economy::PlayRewardedAds>();
    ads.LevelsScene = false;
    ads.gameId = values.gameId;
    ads.mySurfacingId = values.mySurfacingId;

    // The loss popup grows a row for the video between its picture and its buttons; the
    // picture, a little shorter, moves up to make room for it.
    GameObject& loose = hud.loose->gameObject();
    // The popup grows relative to its size, but the picture gets fixed values, so a second call
    // would add height without moving the picture. A HUD without a screenshot skips the picture
    // and still gets the offer.
    loose.getComponent<vv::RectTransform>()->sizeDelta.y += 60;
    if (auto* picture = hud.screenshot ? hud.screenshot->gameObject().getComponent<vv::RectTransform>() : nullptr) {
        picture->sizeDelta.y = 240;
        picture->anchoredPosition.y = 46;
    }
    GameObject& offers = panel(loose, "AdsButtons", {{520, 48}, {0, -110}}, Color{0, 0, 0, 0});
    ads.AdsButtonHeartsInGame = &advertOffer(offers, "AdsHearts", "ads.hearts_video", economy::PlayRewardedAds::kRideHearts, 4, {{300, 48}});
    auto& timer = holder.addComponent<economy::AdsTimer>();
    // In a ride the loss popup itself plays the part that the "Adverts" window has in the menu.
    timer.AdsWindow = &loose;
    timer.AdsButtons = &offers;
    timer.minutesDelay = values.minutesDelay;
    timer.timerPanel = &timerPanel(loose, {{420, 48}, {0, -110}}, timer.text_timer);
    ads.ErrorToShow = &notice(loose, "Error", "ads.error", {{520, 30}, {0, 175}}, kWarn).gameObject();

    GameObject& paused = hud.paused->gameObject();
    GameObject& offer = panel(paused, "AdOffer", {{320, 46}, {0, 46}}, Color{0, 0, 0, 0});
    // Takes the disabled tint of the other offers but no listener here: the button goes to
    // AdsInGame together with the session and the amount.
    vv::Button& more = localButton(offer, "AdsButton", "ads.hearts_video", {{300, 44}}, kAdvert,
                                   {std::to_string(values.AmountReward)});
    more.colors.disabled = {0.45f, 0.45f, 0.5f, 0.45f};
    auto& inGame = paused.addComponent<economy::AdsInGame>();
    inGame.AdsButton = &more;
    inGame.SM = &session;
    inGame.AdParent = &offer;
    inGame.AmountReward = values.AmountReward;
    inGame.gameId = ads.gameId;
    inGame.mySurfacingId = values.mySurfacingId;
}

} // namespace velvane::content::scenes
