/*
 * Runs a spin from permission to payout, with the wheel's Z angle as the link between animation
 * and prize: the angle it stops at picks the segment. Spin() asks SpinAllowed(), remembers the day
 * and starts DoSpin(), which turns the wheel, pays through AssignReward() and only then stores the
 * day.
 */
#include "economy/SpinWheel.h"

#include <algorithm>
#include <cmath>

#include "common/DayStamp.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Saturating.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ride/UI_levels.h"

namespace velvane::economy {
namespace {

using common::Profile;
namespace keys = common::keys;

void show(const vv::Ref<vv::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

} // namespace

// A spin cut off by closing does not reach the end of DoSpin(), so the flag is cleared here;
// otherwise Spin() would refuse after the next opening.
void SpinWheel::onDisable() { m_spinning = false; }

void SpinWheel::onEnable() {
    isLevelCosntructor = Profile::levelDev() > 0;
    // Has to come before SpinAllowed() below, which compares the stored day with today's.
    if (EnableDebug) Profile::set(keys::spinDay, "0");
    setAngle(static_cast<float>(vv::Random::shared().range(0, kStartDegrees)));
    if (vv::GameObject* script = engine().findWithTag("script")) UIlevels = script->getComponent<ride::UI_levels>();
    SpinAllowed();
}

void SpinWheel::setAngle(float degrees) { transform().setLocalEulerAngles({0, 0, degrees}); }

// More than a query: it updates the count and the button. After one opening, a developer's three
// spins leave the count at 1, 2 and 3, and a fourth is refused.
bool SpinWheel::SpinAllowed() {
    const std::string today = common::todayStamp();
    if (today == Profile::spinDay()) {
        if (!isLevelCosntructor || Profile::spinsToday() >= kDeveloperSpins) {
            common::gameLog("Today you already spin it");
            show(spinnedToday_Text, true);
            show(spin_button, false);
            return false;
        }
        Profile::set(keys::spinsToday, Profile::spinsToday() + 1);
        show(spinnedToday_Text, false);
        show(spin_button, true);
        show(SpinRewardPopup, false);
        return true;
    }
    Profile::set(keys::spinsToday, 1);
    show(spinnedToday_Text, false);
    show(spin_button, true);
    return true;
}

void SpinWheel::Spin() {
    // Tested before SpinAllowed(), which could otherwise count a spin that does not start.
    if (m_spinning) return;
    // The day it is now, not when the wheel stops: a spin at 23:59:58 locks today.
    const std::string today = common::todayStamp();
    if (!SpinAllowed()) return;
    m_allowedDay = today;
    m_spinning = true;
    startRoutine(DoSpin());
}

vv::Routine SpinWheel::DoSpin() {
    show(CloseButton, false);
    m_spinning = true;
    timer = 0;
    startAngle = transform().localEulerAngles().z;
    time = vv::Random::shared().range(5, 10);
    maxAngle = 270;
    while (timer < static_cast<float>(time)) {
        // The curve's value is a share of the turn: starting at 100, a value of 0.5 gives 235
        // degrees.
        setAngle(AnimationCurve.evaluate(timer / static_cast<float>(time)) * maxAngle + startAngle);
        timer += engine().time().deltaTime;
        co_await vv::endOfFrame();
    }
    // The loop ends without evaluating the curve at 1, so the exact final angle is set here,
    // before AssignReward() reads it. A start at 200 ends at 470, which is 110 on the wheel.
    setAngle(startAngle + maxAngle);
    AssignReward();
    m_spinning = false;
    show(CloseButton, true);
    Profile::set(keys::spinDay, m_allowedDay);
}

int SpinWheel::GetPrize() const { return prizeAt(ranges, transform().localEulerAngles().z); }

// The first matching range wins. With ranges 0 to 45 and 45 to 90, the angle 45 lies in neither
// and falls back to segment 0.
int SpinWheel::prizeAt(const std::vector<vv::Vector2>& ranges, float angle) {
    for (size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].x < angle && angle < ranges[i].y) return static_cast<int>(i);
    return 0;
}

std::vector<double> SpinWheel::segmentOdds(const std::vector<vv::Vector2>& ranges, int startDegrees,
                                           float turnDegrees) {
    // At least one entry, because prizeAt() answers 0 even for empty ranges.
    std::vector<double> odds(std::max<size_t>(ranges.size(), 1), 0.0);
    if (startDegrees <= 0) return odds;
    // Plays every start degree through the same rule as a real spin: with 270 starts and a turn of
    // 270, start 200 ends at 110 and adds 1/270 to that segment.
    for (int start = 0; start < startDegrees; ++start) {
        const float final = std::fmod(static_cast<float>(start) + turnDegrees, 360.0f);
        odds[static_cast<size_t>(prizeAt(ranges, final))] += 1.0 / startDegrees;
    }
    return odds;
}

void SpinWheel::AssignReward() {
    const int i = GetPrize();
    show(SpinRewardPopup, true);
    // A segment without an entry in rewards pays 0.
    const int amount = static_cast<size_t>(i) < rewards.size() ? rewards[static_cast<size_t>(i)] : 0;
    const bool coins = i % 2 == 1;
    if (coins)
        Profile::set(keys::coins, common::addSaturated(Profile::coins(), amount));
    else
        Profile::set(keys::hearts, common::addSaturated(Profile::hearts(), amount));
    const size_t picture = coins ? 1 : 0;
    if (SpinRewardImage && picture < rewardImages.size()) SpinRewardImage->sprite = rewardImages[picture];
    if (SpinReward_text)
        vv::localize(*SpinReward_text, coins ? "wheel.won_coins" : "wheel.won_hearts", {std::to_string(amount)});
    if (UIlevels) UIlevels->UpdateCoinsCount();
}

} // namespace velvane::economy
