/*
 * Runs one ride from scene start to stored result. awake settles the level, shows its road and
 * starts calcScore, while onEnable starts two routines that connect the hitboxes and the
 * collector. Their events come back as HandleCollision, HandleGettingFinishLine and PickItem. The
 * flags win and die are the shared state: either one, once set, blocks a further ending and stops
 * the sampling. A built-in win goes through score, stars, storage and popup in that order.
 */
#include "ride/SessionManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Rounding.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Text.h"
#include "ride/Collector.h"
#include "ride/DravoController.h"
#include "ride/DravoSounds.h"
#include "ride/Hitbox.h"
#include "ride/LooseScreenshot.h"
#include "ride/UI_controller.h"
#include "ride/levelSelected.h"

namespace velvane::ride {
namespace {

// Reads the number at the front and ignores the rest, so "12 x" gives 12. Text with no leading
// number, or one too large for an int, gives 0.
int parseLeadingInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Sums over samples divided by their count; before the first sample there is nothing to divide.
int perSample(double sum, float samples) { return samples > 0 ? common::nearest(sum / samples) : 0; }

// Searches from the front again after each cut. part must not be empty, since an empty string is
// found every time and the loop would not end.
std::string without(std::string text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
    return text;
}

} // namespace

void SessionManager::awake() {
    instance = this;
    if (Dravo) {
        dravoSounds = Dravo->getComponent<DravoSounds>();
        dravoController = Dravo->getComponent<DravoController>();
    }
    if (!BuildingLevel) {
        if (vv::GameObject* carrier = engine().findWithTag("lvl")) {
            levelScript = carrier->getComponent<levelSelected>();
            if (levelScript) {
                CurLevel = levelScript->level;
                Shown = levelScript->shown;
            }
        } else {
            common::gameLog("level script not found = editor mode ,testing");
            const vv::GameObject* road = engine().findWithTag("road");
            // A road named [Level3] is cut to 3, which gives CurLevel 2, as levels count from 0.
            // No road or no number gives -1, which the range check below turns into 0.
            const std::string number = road ? without(without(road->name(), "[Level"), "]") : "";
            CurLevel = parseLeadingInt(number) - 1;
        }
        if (CurLevel < 0 || CurLevel >= static_cast<int>(Roads.size())) {
            common::gameWarning(common::concat("level ", CurLevel, " has no road in this scene; riding the first"));
            CurLevel = 0;
        }
        ShowRoad();
        // hearts keeps the count from before this ride's heart is taken: with 3 stored, the HUD
        // shows 3 and the profile goes to 2.
        hearts = common::Profile::hearts();
        // A direct start on a fresh profile has no heart to take: the count stops at 0.
        if (!Shown) common::Profile::set(common::keys::hearts, std::max(hearts - 1, 0));
    }
    // Taken before calcScore starts raising both thresholds, so RestartScore can put them back.
    m_maxScoreStart = max_score;
    m_minScoreStart = min_score;
    m_scoreRoutine = startRoutine(calcScore());
}

void SessionManager::onEnable() {
    startRoutine(wireHitboxes());
    startRoutine(wireCollector());
}

void SessionManager::onDisable() {
    m_hitboxSubscriptions.clear();
    m_pickupSubscription.reset();
}

vv::Routine SessionManager::wireHitboxes() {
    hitboxes.clear();
    for (Hitbox* h : engine().findObjectsOfType<Hitbox>()) hitboxes.emplace_back(h);
    co_await vv::endOfFrame();
    for (const vv::Ref<Hitbox>& h : hitboxes) {
        if (!h) continue;
        m_hitboxSubscriptions.push_back(h->OnHitObstacle.subscribe([this](Hitbox& hit) { HandleCollision(hit); }));
        m_hitboxSubscriptions.push_back(h->OnGetFinish.subscribe([this](Hitbox& hit) { HandleGettingFinishLine(hit); }));
    }
}

// Looks once a frame until the collector has set its instance, so the two objects may wake in
// either order.
vv::Routine SessionManager::wireCollector() {
    while (!Collector::instance) co_await vv::nextFrame();
    m_pickupSubscription = Collector::instance->OnPickupSomething.subscribe([this](CollectableType t) { PickItem(t); });
}

// Each sample adds the whole number shown on the HUD times 100, and 600 and 300 to the two
// thresholds, so each second raises them as shown speeds of 6 and 3 would. A missing readout
// counts as 0.
vv::Routine SessionManager::calcScore() {
    const UI_controller* hud = gameObject().getComponent<UI_controller>();
    while (!die && !win && !anim) {
        co_await vv::nextFrame();
        // A paused ride is not ridden: only real seconds while time runs are sampled.
        if (engine().time().timeScale == 0) continue;
        m_sampleClock += engine().time().unscaledDeltaTime;
        // The small tolerance lets through frame times that add up to just under a second.
        // Subtracting 1 rather than clearing keeps the remainder: a clock at 1.02 goes on from
        // 0.02.
        if (m_sampleClock < 1.0 - 1e-6) continue;
        m_sampleClock -= 1.0;
        SessionTime += 1;
        const int shownSpeed = hud && hud->speed_text ? parseLeadingInt(hud->speed_text->text) : 0;
        Average_speed += shownSpeed * 100;
        max_score += 600;
        min_score += 300;
    }
}

void SessionManager::RestartScore() {
    SessionTime = 0;
    Average_speed = 0;
    max_score = m_maxScoreStart;
    min_score = m_minScoreStart;
    m_sampleClock = 0;
}

// calcScore ends by itself once anim, win or die is set. The check keeps a second copy from
// running beside it, which would count the same time twice.
void SessionManager::ResumeCalcScore() {
    if (!m_scoreRoutine.running()) m_scoreRoutine = startRoutine(calcScore());
}

void SessionManager::HandleCollision(Hitbox&) {
    if (die) return;
    SetLooseStatus();
}

void SessionManager::HandleGettingFinishLine(Hitbox&) {
    if (win) return;
    SetWinStatus();
}

void SessionManager::SetLooseStatus() {
    // A ride that is already won or lost ends only once.
    if (win || die) return;
    startRoutine(looseRoutine());
}

vv::Routine SessionManager::looseRoutine() {
    // Set before the first wait, so another hit during the screenshot frames cannot start a second
    // loss.
    die = true;
    if (dravoSounds) {
        dravoSounds->PlayLoosSound();
        dravoSounds->PlayDoh();
    }
    if (BuildingLevel) {
        if (popup_loose) popup_loose->setActive(true);
        co_return;
    }
    // The HUD is hidden before the picture is requested and the popup waits until it is ready, so
    // neither gets into it.
    if (UI_canvas) UI_canvas->setActive(false);
    LooseScreenshot* screenshot = gameObject().getComponent<LooseScreenshot>();
    if (screenshot) screenshot->TakeScreenshot();
    co_await vv::endOfFrame();
    while (screenshot && !screenshot->ScreenshotReady) co_await vv::nextFrame();
    ShowPopup(false);
    // ShowPopup hides the canvas again, so it is switched on only after that call.
    if (UI_canvas) UI_canvas->setActive(true);
    StoreCoins();
}

void SessionManager::SetWinStatus() {
    // A ride that is already won or lost ends only once.
    if (die || win) return;
    win = true;
    // These rides skip scoring: stars keeps the value it already had, and only a community level
    // banks coins.
    if (BuildingLevel) {
        if (LevelNumWin) vv::localize(*LevelNumWin, "level_n", {std::to_string(CurLevel + 1)});
        if (popup_win) popup_win->setActive(true);
        showStars();
        if (CustomLevels) {
            // The level being played is the carrier's choice: a community ride never reads it
            // into CurLevel.
            std::string author;
            if (const vv::GameObject* carrier = engine().findWithTag("lvl"))
                if (const levelSelected* carried = carrier->getComponent<levelSelected>())
                    if (carried->level >= 0 && carried->level < static_cast<int>(carried->CustomLevels.size()))
                        author = carried->CustomLevels[static_cast<size_t>(carried->level)].AuthorName;
            if (LevelNumWin) vv::localize(*LevelNumWin, "win.level_by", {author});
            StoreCoins();
        }
        return;
    }
    // StyleMultiplier is a share added on top: 7000 over 10 samples with 0.1 becomes 7700 and a
    // score of 770.
    double s = Average_speed;
    if (StyleMultiplier != 0) s = common::nearest(StyleMultiplier * s + s);
    score = perSample(s, SessionTime);
    SetStarCount();
    // Must come before ShowPopup, which sets score again without the style share.
    WinStorageResult();
    ShowPopup(true);
    if (dravoSounds) dravoSounds->PlayWinSound();
    if (TextStyle) vv::localize(*TextStyle, "win.style_value", {common::concat(common::roundTo(StyleMultiplier, 2))});
}

void SessionManager::SetStarCount() {
    if (SessionTime <= 0) {
        stars = 1;
        return;
    }
    // Both comparisons are strict. With thresholds that started at 0, ten samples give 600 and
    // 300, so 601 earns three stars and exactly 600 earns two.
    if (score > perSample(max_score, SessionTime))
        stars = 3;
    else if (score > perSample(min_score, SessionTime))
        stars = 2;
    else
        stars = 1;
}

// coins is not cleared here, so a second call would bank the same pickups again; the win and die
// guards keep it to one call per ride.
void SessionManager::StoreCoins() {
    if (Shown) return;
    common::Profile::set(common::keys::coins, common::Profile::coins() + coins);
}

void SessionManager::WinStorageResult() {
    if (Shown) return;
    StoreCoins();
    // Only a win on the newest open level opens the next: with 4 stored, winning 4 stores 5 and
    // replaying 2 leaves it at 4.
    if (CurLevel == common::Profile::curLevel()) common::Profile::set(common::keys::curLevel, CurLevel + 1);
    if (common::Profile::levelScore(CurLevel) < score) common::Profile::setLevelScore(CurLevel, score);
    if (common::Profile::levelStars(CurLevel) < stars) common::Profile::setLevelStars(CurLevel, stars);
}

void SessionManager::ShowPopup(bool isWin) {
    if (UI_canvas) UI_canvas->setActive(false);
    for (vv::Text* line : {LevelNumWin.get(), LevelNumLoose.get()})
        if (line) vv::localize(*line, "level_n", {std::to_string(CurLevel + 1)});
    score = perSample(Average_speed, SessionTime);
    if (isWin) {
        if (popup_win) popup_win->setActive(true);
        if (ScoreWin) ScoreWin->text = std::to_string(score);
        showStars();
    } else if (popup_loose) {
        popup_loose->setActive(true);
    }
}

void SessionManager::showStars() {
    for (int i = 0; i < stars && i < static_cast<int>(p_Stars.size()); ++i)
        if (p_Stars[static_cast<size_t>(i)]) p_Stars[static_cast<size_t>(i)]->setActive(true);
}

// Any type other than Power counts as a coin. Coins stay in this object until StoreCoins, while
// stamina goes to the cart at once.
void SessionManager::PickItem(CollectableType type) {
    if (type == CollectableType::Power) {
        if (dravoController) dravoController->stamina += 30;
        if (PickCoinsText) {
            PickCoinsText->text = "+30";
            PickCoinsText->color = vv::Color::cyan();
        }
    } else {
        coins += 50;
        if (PickCoinsText) {
            PickCoinsText->text = "+50";
            PickCoinsText->color = vv::Color::yellow();
        }
    }
    if (PickCoinsText) PickCoinsText->gameObject().setActive(true);
}

void SessionManager::NextLevel() {
    const bool hasNext = CurLevel + 1 < static_cast<int>(Roads.size());
    // After the last road there is no next one: back to the level menu when the game has one,
    // otherwise the last road again (the heart back, as for any next ride).
    // A shown ride gave no heart to take back: it ends in the menu.
    if ((!hasNext || Shown) && engine().hasScene("Levels")) {
        engine().loadScene("Levels");
        return;
    }
    // A ride started without a carrier (a scene named on the command line) gets one here, so
    // the next scene rides the next road as after the level menu.
    if (!levelScript) levelScript = &levelSelected::carry(engine(), CurLevel);
    if (hasNext) levelScript->level = CurLevel + 1;
    // awake of the next ride takes a heart again, so moving on costs nothing: 2 becomes 3 here and
    // 2 there.
    common::Profile::set(common::keys::hearts, common::Profile::hearts() + 1);
    engine().loadScene("mainScene");
}

void SessionManager::Respawn() {
    if (Ben && Dravo) Ben->transform().setPosition(Dravo->transform().position() + Offset);
}

// Sets the flag alone: sampling stops and later endings are ignored, but nothing is scored, stored
// or shown.
void SessionManager::WinLevel() { win = true; }

void SessionManager::DestroyLevelScript() {
    if (vv::GameObject* carrier = engine().findWithTag("lvl")) engine().destroy(*carrier);
}

void SessionManager::ShowRoad() {
    for (size_t i = 0; i < Roads.size(); ++i)
        if (Roads[i]) Roads[i]->setActive(static_cast<int>(i) == CurLevel);
}

// Logs counts by name among each road's children. A name holding both words adds to both counts.
void SessionManager::GetCoinsPowersCountForEachLevel() {
    for (size_t i = 0; i < Roads.size(); ++i) {
        if (!Roads[i]) continue;
        int coinCount = 0, powers = 0;
        for (const vv::GameObject* child : Roads[i]->children()) {
            if (child->name().find("Coin") != std::string::npos) ++coinCount;
            if (child->name().find("Power") != std::string::npos) ++powers;
        }
        common::gameLog(common::concat("Level[", i, "] : coins - ", coinCount, "   powers - ", powers));
    }
}

} // namespace velvane::ride
