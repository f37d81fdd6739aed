/*
 * Builds the menu's economy screens: the wheel popup with its odds table, the daily hearts notice,
 * and the button that trades coins for hearts. Each builder creates the objects, adds the economy
 * component that runs them, hands that component pointers to the parts it works on, and binds the
 * buttons to its methods. The layout lives here, while spinning, gathering and buying happen in
 * the components. buildEconomyOpeners has to run before buildEconomyPanels, which takes the
 * buttons it returns.
 */
#include "content/scenes/RewardPanels.h"

#include <cassert>
#include <string>

#include "common/Rounding.h"
#include "content/EconomyValues.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/ShopPanel.h"
#include "content/scenes/UiParts.h"
#include "economy/EveryDayHearts.h"
#include "economy/SpendCoinsButton.h"
#include "economy/SpinWheel.h"
#include "economy/WheelFace.h"
#include "economy/colorChange.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Text.h"
#include "ride/UI_levels.h"

namespace velvane::content {
namespace {

using namespace scenes::parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
namespace icons = scenes::icons;


// Fills the three reward fields of wheel and leaves the popup hidden. The text starts empty and
// the picture as a heart, so both need setting before the popup is shown. Ok only hides the popup;
// it pays nothing.
void rewardPopup(GameObject& p, economy::SpinWheel& wheel) {
    GameObject& reward = panel(p, "SpinRewardPopup", {{460, 240}, {-150, 0}}, Color::fromBytes(30, 44, 80));
    wheel.SpinRewardImage = &icon(reward, "SpinRewardImage", icons::heart(), Color::white(), {{80, 80}, {0, -20}, {0.5f, 1}});
    wheel.SpinReward_text = &text(reward, "SpinReward_text", "", {{440, 50}, {0, -126}, {0.5f, 1}}, 30,
                                  TextAnchor::MiddleCenter, kGold);
    vv::Button& ok = localButton(reward, "Ok", "wheel.ok", {{160, 52}, {0, 20}, {0.5f, 0}}, kGo);
    // The listener keeps a reference it can test instead of a bare pointer, so a click does
    // nothing once the popup is gone.
    ok.onClick.addListener([ref = vv::Ref<GameObject>(&reward)] {
        if (ref) ref->setActive(false);
    });
    reward.setActive(false);
    wheel.SpinRewardPopup = &reward;
}

// What each segment pays and how often a spin after opening ends there.
void oddsTable(GameObject& p, const EconomyValues& values) {
    GameObject& table = panel(p, "Odds", {{330, 440}, {-30, -100}, {1, 1}}, Color{0, 0, 0, 0.2f});
    localText(table, "Title", "wheel.odds", {{300, 40}, {0, -10}, {0.5f, 1}}, 24, TextAnchor::MiddleCenter, kHint);
    // Computed from the same ranges that buildWheelPanel gives the wheel, so a change to them
    // reaches the table and the wheel together.
    const auto odds =
        economy::SpinWheel::segmentOdds(values.ranges, economy::SpinWheel::kStartDegrees, 270);
    for (size_t i = 0; i < values.rewards.size() && i < odds.size(); ++i) {
        // Rows are 40 tall and step down by 46, which leaves 6 between them: the first is at -56,
        // the second at -102, the sixth at -286.
        const float y = -56.0f - 46.0f * static_cast<float>(i);
        const std::string name = "Segment" + std::to_string(i + 1);
        GameObject& row = panel(table, name.c_str(), {{300, 40}, {0, y}, {0.5f, 1}}, Color{0, 0, 0, 0});
        // Even indices pay hearts and odd ones coins, the same order as wheel.rewardImages; change
        // one and the other must follow.
        const bool coins = i % 2 == 1;
        icon(row, "Icon", coins ? icons::coin() : icons::heart(), coins ? kGold : kHeart, {{30, 30}, {8, 0}, {0, 0.5f}});
        text(row, "Amount", std::to_string(values.rewards[i]), {{120, 36}, {48, 0}, {0, 0.5f}}, 24, TextAnchor::MiddleLeft);
        // Each share is rounded on its own, so the column need not add up to 100: three odds of
        // one third read 33% each, 99 in all.
        text(row, "Share", std::to_string(common::nearest(odds[i] * 100)) + "%", {{100, 36}, {-8, 0}, {1, 0.5f}}, 24,
             TextAnchor::MiddleRight);
    }
}

} // namespace

void buildWheelPanel(GameObject& canvas, vv::Button& opener, ride::UI_levels& menu, const EconomyValues& values) {
    // The arrays in values have to agree in length before anything is built from them. An assert
    // is compiled out when NDEBUG is defined, so such a build goes on without this check.
    assert(mismatches(values, 6, 6).empty() && "the wheel's arrays disagree");
    checkWheelSetting();
    vv::Popup& popup = vv::ui::makePopup(canvas, "WheelPanel", kSheet, {{1040, 660}});
    GameObject& p = popup.gameObject();
    localText(p, "Title", "wheel.title", {{500, 56}, {0, -30}, {0.5f, 1}}, 38, TextAnchor::MiddleCenter, kGold);

    vv::Image& face = vv::ui::makeImage(p, "Wheel", Color::white(), {{400, 400}, {-150, 10}});
    face.raycastTarget = false;
    auto& wheel = face.gameObject().addComponent<economy::SpinWheel>();
    wheel.EnableDebug = values.wheelEnableDebug;
    wheel.AnimationCurve = values.spinCurve;
    wheel.ranges = values.ranges;
    wheel.rewards = values.rewards;
    wheel.rewardImages = {icons::heart(), icons::coin()};
    wheel.UIlevels = &menu;
    // Entries 0 and 2 are the heart colours, 1 and 3 the coin colours, in step with the
    // alternating rewards. An added colour has to keep that alternation.
    auto& drawing = face.gameObject().addComponent<economy::WheelFace>();
    // Hearts on red and rose, coins on blue and gold.
    drawing.segmentColors = {Color::fromBytes(200, 50, 60), Color::fromBytes(40, 90, 180), Color::fromBytes(230, 110, 130),
                             Color::fromBytes(220, 160, 30)};
    // The pointer at the top: the segment under it pays.
    panel(p, "Pointer", {{14, 46}, {-150, -78}, {0.5f, 1}}, Color::white());
    oddsTable(p, values);

    vv::Button& spin = localButton(p, "spin_button", "wheel.spin", {{220, 64}, {-150, 30}, {0.5f, 0}}, kGo);
    auto& pulse = spin.gameObject().addComponent<economy::colorChange>();
    pulse.color01 = kGo;
    pulse.color02 = Color::fromBytes(120, 220, 90);
    spin.onClick.bind(wheel, &economy::SpinWheel::Spin);
    wheel.spin_button = &spin.gameObject();
    // Takes the same place as the spin button, so it starts hidden. The wheel holds both objects
    // and can show one instead of the other.
    GameObject& today = panel(p, "spinnedToday_Text", {{560, 64}, {-150, 30}, {0.5f, 0}}, Color{0, 0, 0, 0});
    localText(today, "Text", "wheel.tomorrow", {{560, 64}}, 26, TextAnchor::MiddleCenter, kHint);
    today.setActive(false);
    wheel.spinnedToday_Text = &today;
    rewardPopup(p, wheel);
    vv::Button& close = closeButton(p, kMuted, "CloseButton");
    close.onClick.bind(popup, &vv::Popup::close);
    // The click itself goes to the popup; the wheel is given the button's object besides, as it is
    // given the spin button's.
    wheel.CloseButton = &close.gameObject();

    opener.onClick.bind(popup, &vv::Popup::open);
}

void buildDailyNotice(GameObject& canvas, GameObject& menuObject, const EconomyValues& values) {
    vv::Popup& notice = vv::ui::makePopup(canvas, "Notification", kSheet, {{560, 360}});
    GameObject& n = notice.gameObject();
    icon(n, "Heart", icons::heart(), kHeart, {{90, 90}, {0, -30}, {0.5f, 1}});
    localText(n, "Title", "daily.title", {{500, 50}, {0, -140}, {0.5f, 1}}, 32, TextAnchor::MiddleCenter, kGold);
    // The component sits on the menu object, not on the notice, so it does not depend on the
    // notice being active.
    auto& daily = menuObject.addComponent<economy::EveryDayHearts>();
    daily.Notification = &n;
    daily.rewardAmount = values.rewardAmount;
    // The caption takes its number from the same value as the component, so the offer and the
    // amount stay equal.
    localButton(n, "GatherReward", "daily.take", {{220, 64}, {-120, 40}, {0.5f, 0}}, kGo,
                {std::to_string(values.rewardAmount)})
        .onClick.bind(daily, &economy::EveryDayHearts::GatherReward);
    // The advert offer (30 hearts for a video) is the advert component's: it binds this button
    // to its reward 3 and makes it interactable once an advert service is registered.
    vv::Button& ads = localButton(n, "Ads", "daily.video", {{220, 64}, {120, 40}, {0.5f, 0}}, kButton, {"30"});
    ads.setInteractable(false);
    daily.Ads = &ads.gameObject();
}

EconomyOpeners buildEconomyOpeners(GameObject& canvas, GameObject& menuObject) {
    EconomyOpeners openers;
    openers.shop = &localButton(canvas, "OpenShop", "shop.title", {{170, 52}, {-250, 24}, {0.5f, 0}}, kGo);
    openers.wheel = &localButton(canvas, "OpenWheel", "wheel.open", {{170, 52}, {250, 24}, {0.5f, 0}}, kButton);
    buildDailyNotice(canvas, menuObject, economyValues());
    return openers;
}

// Both openers must be set, as buildEconomyOpeners leaves them, because they are dereferenced
// without a test.
void buildEconomyPanels(GameObject& canvas, const EconomyOpeners& openers, ride::UI_levels& menu) {
    const EconomyValues values = economyValues();
    buildShopPanel(canvas, *openers.shop, menu, values);
    buildWheelPanel(canvas, *openers.wheel, menu, values);
}

} // namespace velvane::content

namespace velvane::content {

// The price goes to both the caption and the component, so what is shown is what is charged. The 5
// is caption text only; the number of hearts given is decided in BuyHearts, and the two have to
// match.
void addHeartsTrade(GameObject& popup, int price) {
    // The button's own caption stays empty, since a separate label on the left leaves room for the
    // coin on the right.
    vv::Button& buy = button(popup, "buyButton", "", {{320, 64}, {0, 16}, {0.5f, 0}}, kGo);
    localText(buy.gameObject(), "Label", "hearts.trade", {{230, 44}, {16, 0}, {0, 0.5f}}, 24, TextAnchor::MiddleLeft,
              Color::white(), {"5", std::to_string(price)});
    GameObject& coin = icon(buy.gameObject(), "img", icons::coin(), kGold, {{34, 34}, {-16, 0}, {1, 0.5f}}).gameObject();
    GameObject& shortText = localText(popup, "textNotEnoughCoins", "hearts.not_enough", {{320, 28}, {0, 84}, {0.5f, 0}}, 20,
                                 TextAnchor::MiddleCenter, kHint)
                                .gameObject();
    auto& trade = buy.gameObject().addComponent<economy::SpendCoinsButton>();
    trade.price = price;
    trade.buyButton = &buy;
    trade.img = &coin;
    trade.textNotEnoughCoins = &shortText;
    trade.parent = &popup;
    buy.onClick.bind(trade, &economy::SpendCoinsButton::BuyHearts);
}

} // namespace velvane::content
