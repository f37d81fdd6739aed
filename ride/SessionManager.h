#pragma once
// The ride manager: one attempt at one level. It picks the live road, takes a heart, samples
// the HUD's speed once a real second while time runs (never while paused) for the score, listens to hit zones and the collector,
// decides win and loss, scores and stars a built-in win, stores the result and shows the popup.
// Modes: built-in level (BuildingLevel false), builder test ride (BuildingLevel true),
// community level (BuildingLevel and CustomLevels true).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"
#include "ride/CollectableType.h"

namespace vv {
class Text;
}

namespace velvane::ride {

class levelSelected;
class DravoSounds;
class DravoController;
class Hitbox;

class SessionManager : public vv::Behaviour<SessionManager> {
public:
    static inline thread_local vv::Ref<SessionManager> instance; // of this thread's engine

    bool BuildingLevel = false;
    bool CustomLevels = false;
    bool Shown = false; // the carrier's shown: no heart taken, no result, coins or ghost stored
    vv::Ref<vv::GameObject> Ben;
    vv::Ref<vv::GameObject> Dravo;
    vv::Vector3 Offset;
    bool win = false;
    bool die = false;
    bool anim = false;
    vv::Ref<levelSelected> levelScript;
    int CurLevel = 0;
    int coins = 0;
    int score = 0;
    int hearts = 0;
    int Average_speed = 0;
    float SessionTime = 0;
    float StyleMultiplier = 0;
    int max_score = 0;
    int min_score = 0;
    int stars = 1;
    vv::Ref<vv::GameObject> UI_canvas;
    vv::Ref<vv::GameObject> popup_win;
    vv::Ref<vv::GameObject> popup_loose;
    std::vector<vv::Ref<vv::GameObject>> p_Stars;
    vv::Ref<vv::Text> ScoreWin;
    vv::Ref<vv::Text> LevelNumWin;
    vv::Ref<vv::Text> LevelNumLoose; // the loss popup's level line
    vv::Ref<vv::Text> TextStyle;
    vv::Ref<vv::Text> PickCoinsText;
    std::vector<vv::Ref<vv::GameObject>> Roads;
    vv::Ref<DravoSounds> dravoSounds;
    vv::Ref<DravoController> dravoController;
    std::vector<vv::Ref<Hitbox>> hitboxes;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void HandleCollision(Hitbox& hitbox);
    void HandleGettingFinishLine(Hitbox& hitbox);
    void SetLooseStatus();
    void SetWinStatus();
    void PickItem(CollectableType type);
    void ResumeCalcScore();
    // The ride starts over for scoring (after the road's preview): no samples, and the star
    // thresholds back at the values the scene started with.
    void RestartScore();

    void NextLevel();
    void Respawn();
    void WinLevel();
    void DestroyLevelScript();

    void ShowRoad();
    void StoreCoins();
    void SetStarCount();
    void WinStorageResult();
    void ShowPopup(bool isWin);
    void GetCoinsPowersCountForEachLevel();

private:
    vv::Routine calcScore();
    vv::Routine looseRoutine();
    vv::Routine wireHitboxes();
    vv::Routine wireCollector();
    void showStars();

    vv::RoutineHandle m_scoreRoutine;
    double m_sampleClock = 0; // real seconds ridden since the last sample
    int m_maxScoreStart = 0;
    int m_minScoreStart = 0;
    std::vector<vv::Subscription> m_hitboxSubscriptions;
    vv::Subscription m_pickupSubscription;
};

} // namespace velvane::ride
