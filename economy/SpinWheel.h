#pragma once
// The prize wheel of "Levels", on the rotating wheel object (its angle about Z, degrees in
// 0..360, is the wheel's state). One spin a day stamp ("SpinDay"; developer mode, "LevelDev"
// above 0, allows 3 a day counted in "SpinsToday", each opening counting too). A spin turns the
// wheel by exactly maxAngle (270) degrees over `time` whole seconds (5 to 9) of scaled time,
// shaped by AnimationCurve; segment i of `ranges` (both bounds strict; none: segment 0) pays
// rewards[i]: hearts when i is even, coins when odd. The day stored is the day the spin was
// allowed, so a spin that ends after midnight locks the day it started on. Leaving the scene
// mid-spin (or closing the panel) pays nothing and stores nothing. The start steps (developer
// mode, the debug unlock, a random whole-degree angle from 0 to 269, SpinAllowed) run at each
// opening: whenever the wheel's object becomes active.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector.h"

namespace vv {
class Image;
class Sprite;
class Text;
} // namespace vv
namespace velvane::ride {
class UI_levels;
}

namespace velvane::economy {

class SpinWheel : public vv::Behaviour<SpinWheel> {
public:
    static constexpr int kDeveloperSpins = 3;
    static constexpr int kStartDegrees = 270; // start angles 0..269

    bool isLevelCosntructor = false;
    bool EnableDebug = false;
    vv::AnimationCurve AnimationCurve;
    std::vector<vv::Vector2> ranges;
    std::vector<int> rewards;
    std::vector<std::shared_ptr<vv::Sprite>> rewardImages; // 0 the heart, 1 the coin
    bool m_spinning = false;
    vv::Ref<vv::GameObject> spin_button;
    vv::Ref<vv::GameObject> spinnedToday_Text;
    vv::Ref<vv::GameObject> SpinRewardPopup;
    vv::Ref<vv::Text> SpinReward_text;
    vv::Ref<vv::Image> SpinRewardImage;
    vv::Ref<vv::GameObject> CloseButton;
    vv::Ref<ride::UI_levels> UIlevels;

    float timer = 0;
    float startAngle = 0;
    int time = 0;
    float maxAngle = 270;

    void onEnable() override;
    void onDisable() override;

    // The share of spins that end in each segment when the wheel starts on a whole degree from 0
    // to startDegrees - 1, all equally likely, and turns by turnDegrees: what a spin right after
    // opening pays. Sums to 1; a segment no final angle reaches has 0.
    static std::vector<double> segmentOdds(const std::vector<vv::Vector2>& ranges, int startDegrees,
                                           float turnDegrees);

    void Spin();
    bool SpinAllowed();
    int GetPrize() const;
    // The segment of a final angle in 0..360: GetPrize's rule.
    static int prizeAt(const std::vector<vv::Vector2>& ranges, float angle);
    void AssignReward();

private:
    vv::Routine DoSpin();
    void setAngle(float degrees);

    std::string m_allowedDay; // the stamp of the day the running spin was allowed on
};

} // namespace velvane::economy
