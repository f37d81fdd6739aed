#pragma once
// The level menu, on the object tagged "script". Before its first frame it counts the coin and
// heart balances up (UpdateCoinsCount), reads "cur_level", turns the pager to the new level's
// page, decorates every level button (open with its stars, new, or locked) from clones of the
// templates, and sums the best scores into "GlobalScore", pushing progress to the registered
// rating service when it grew or an earlier push is pending. Without an account
// ("WithoutACC" 1) it hides RankingButton and switches off the connection check and the
// online-buttons guard of its object. When the rating side replaces or reconciles the stored
// profile it refreshes in place: counters, buttons, global score and account mode, the page
// staying where it is. Stored values out of range show
// clamped with one log line each and stay as they are stored.
#include <vector>

#include "common/ProfileKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace vv {
class Text;
}

namespace velvane::ride {

class LevelScene;

class UI_levels : public vv::Behaviour<UI_levels> {
public:
    static constexpr float kCountSeconds = 0.3f;

    vv::Ref<vv::Text> coins_count;
    vv::Ref<vv::Text> hearts_count;
    vv::Ref<vv::GameObject> ClosedLevel;
    vv::Ref<vv::GameObject> OpenLevel;
    vv::Ref<vv::GameObject> Lock;
    vv::Ref<vv::GameObject> NewLevel;
    vv::Ref<vv::GameObject> Stars;
    vv::Ref<vv::GameObject> Stars_new;
    vv::Ref<vv::GameObject> Number;
    vv::Ref<vv::GameObject> Number_new;
    vv::Ref<vv::GameObject> NewSticker;
    std::vector<vv::Ref<vv::GameObject>> levels; // index i is level i + 1
    int cur_level = 0;
    vv::Ref<LevelScene> lvlScene;
    int old_coins_value = 0;
    int old_hearts_value = 0;
    vv::Ref<vv::GameObject> RankingButton;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void UpdateCoinsCount();
    // True when a push to the rating service started: the device has a network, a rating
    // service is registered, the player has an account and the service takes pushes now.
    bool TrySendDataToServer();
    // Deletes every stored setting and loads "Levels" again.
    void HardReset();

private:
    void refreshLevelView();
    void decorateButtons();
    void applyAccountMode();
    void refreshInPlace();
    void decorateOpen(vv::GameObject& button, int i);
    void decorateNew(vv::GameObject& button, int i);
    void decorateLocked(vv::GameObject& button);
    vv::GameObject* decoration(const vv::Ref<vv::GameObject>& from, vv::GameObject& button, const char* what);
    void number(const vv::Ref<vv::GameObject>& from, vv::GameObject& button, int i, const char* what);
    void computeGlobalScore();
    std::vector<vv::Ref<vv::GameObject>> m_decorations;
    vv::Subscription m_profileChanged;
    vv::Routine countTo(vv::Ref<vv::Text> counter, int from, int to, common::IntKey key, int UI_levels::*shown);
};

} // namespace velvane::ride
