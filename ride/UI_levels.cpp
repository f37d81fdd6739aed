/*
 * Draws the level menu from the stored profile and keeps the player's rating up to date. start
 * fills the counters, fixes cur_level and then decorates each button as open, new or locked by
 * cloning templates onto it. When the profile changes, refreshInPlace removes those clones and
 * draws them again. Changed coins, hearts or total score go through TrySendDataToServer, which
 * leaves a pending mark in the profile when nothing could be sent.
 */
#include "ride/UI_levels.h"

#include <algorithm>
#include <climits>

#include "common/ConnectionCheck.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/RatingService.h"
#include "common/Rounding.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/DisableButtons.h"
#include "ride/LevelScene.h"
#include "ride/PlayPopupOpener.h"

namespace velvane::ride {
namespace {

using common::Profile;
using common::concat;

// Answers may come after the menu is gone; only the latest push's failure counts.
int g_latestPush = 0;

// Limits only the returned value; the stored one is left alone. With 30 levels, 30 is valid: every
// button is open and none is new.
int shownCurLevel(int levelCount) {
    const int stored = Profile::curLevel();
    if (stored < 0) {
        common::gameWarning(concat("cur_level ", stored, " is below 0: the menu shows it as 0"));
        return 0;
    }
    if (stored > levelCount) {
        common::gameWarning(concat("cur_level ", stored, " is above ", levelCount, ": the menu shows every level open"));
        return levelCount;
    }
    return stored;
}

int shownStars(int i) {
    const int stored = Profile::levelStars(i);
    const int shown = std::clamp(stored, 0, 3);
    if (shown != stored) common::gameWarning(concat("level_", i, "_stars ", stored, " is outside 0-3: shown as ", shown));
    return shown;
}

void setInteractable(vv::GameObject& button, bool interactable) {
    if (vv::Button* b = button.getComponent<vv::Button>()) b->setInteractable(interactable);
}

} // namespace

void UI_levels::start() {
    UpdateCoinsCount();
    // Must be set before refreshLevelView, which sorts the buttons by it.
    cur_level = shownCurLevel(static_cast<int>(levels.size()));
    refreshLevelView();
    applyAccountMode();
}

void UI_levels::onEnable() {
    // The callback captures this, so onDisable drops it.
    m_profileChanged = common::RatingService::profileChanged().subscribe([this] { refreshInPlace(); });
}

void UI_levels::onDisable() { m_profileChanged.reset(); }

// A reload would log in and restore again, for ever: the menu redraws where it stands.
void UI_levels::refreshInPlace() {
    UpdateCoinsCount();
    cur_level = shownCurLevel(static_cast<int>(levels.size()));
    // Without this each refresh would stack another set of clones on the buttons.
    for (const auto& clone : m_decorations)
        if (clone) engine().destroy(*clone);
    m_decorations.clear();
    decorateButtons();
    computeGlobalScore();
    applyAccountMode();
}

// A stored value other than 1 counts as having an account.
void UI_levels::applyAccountMode() {
    // Switched off without an account; their sampling routines run on all the same.
    const bool withAccount = Profile::withoutAcc() != 1;
    if (RankingButton) RankingButton->setActive(withAccount);
    if (auto* check = gameObject().getComponent<common::ConnectionCheck>()) check->setEnabled(withAccount);
    if (auto* guard = gameObject().getComponent<DisableButtons>()) guard->setEnabled(withAccount);
}

void UI_levels::refreshLevelView() {
    TrySendDataToServer();
    if (lvlScene) {
        // The calls add up: a cur_level of 15 makes one, 25 makes two.
        if (cur_level > 10) lvlScene->TurnOn();
        if (cur_level > 20) lvlScene->TurnOn();
    }
    decorateButtons();
    computeGlobalScore();
}

void UI_levels::decorateButtons() {
    for (size_t n = 0; n < levels.size(); ++n) {
        const int i = static_cast<int>(n);
        if (!levels[n]) continue;
        vv::GameObject& button = *levels[n];
        if (i < cur_level)
            decorateOpen(button, i);
        else if (i == cur_level)
            decorateNew(button, i);
        else
            decorateLocked(button);
    }
}

// Clones a template onto the button and remembers the clone for refreshInPlace. A missing template
// is logged and gives null, which callers must check before using the result.
vv::GameObject* UI_levels::decoration(const vv::Ref<vv::GameObject>& from, vv::GameObject& button, const char* what) {
    if (!from) {
        common::gameWarning(std::string("UI_levels: no ") + what + " template; " + button.path() + " goes without it");
        return nullptr;
    }
    vv::GameObject& clone = engine().instantiate(*from, &button);
    clone.setActive(true);
    m_decorations.emplace_back(&clone);
    return &clone;
}

void UI_levels::number(const vv::Ref<vv::GameObject>& from, vv::GameObject& button, int i, const char* what) {
    if (vv::GameObject* clone = decoration(from, button, what))
        if (vv::Text* text = clone->getComponentInChildren<vv::Text>(true)) text->text = std::to_string(i + 1);
}

void UI_levels::decorateOpen(vv::GameObject& button, int i) {
    decoration(OpenLevel, button, "OpenLevel");
    const int stars = shownStars(i);
    // Hides the stars not earned: with 1 earned, Star2 and Star3 are switched off.
    if (vv::GameObject* clone = decoration(Stars, button, "Stars"))
        for (int s = stars + 1; s <= 3; ++s)
            if (vv::GameObject* star = clone->find(concat("Stars/Star", s))) star->setActive(false);
    if (PlayPopupOpener* opener = button.getComponent<PlayPopupOpener>()) opener->starsObtained = stars;
    number(Number, button, i, "Number");
    setInteractable(button, true);
}

void UI_levels::decorateNew(vv::GameObject& button, int i) {
    decoration(NewLevel, button, "NewLevel");
    decoration(NewSticker, button, "NewSticker");
    decoration(Stars_new, button, "Stars_new");
    number(Number_new, button, i, "Number_new");
    setInteractable(button, true);
}

void UI_levels::decorateLocked(vv::GameObject& button) {
    decoration(ClosedLevel, button, "ClosedLevel");
    decoration(Lock, button, "Lock");
    setInteractable(button, false);
}

void UI_levels::computeGlobalScore() {
    long long sum = 0;
    for (size_t i = 0; i < levels.size(); ++i) sum += Profile::levelScore(static_cast<int>(i));
    // Summed as long long and limited here, since many int scores together can exceed an int.
    const int stored = std::clamp<long long>(sum, 0, INT_MAX);
    if (stored != sum) common::gameWarning(concat("the best scores sum to ", sum, ": GlobalScore keeps ", stored));
    const int old = Profile::globalScore();
    // With no push pending, the total is only ever raised. With one pending it is rewritten even
    // if equal or lower, and the push is tried again.
    if (old >= stored && Profile::updateRatingNeeded() <= 0) return;
    common::gameLog(concat("global score OLD - ", old, "  global score NEW - ", stored));
    Profile::set(common::keys::globalScore, stored);
    TrySendDataToServer();
}

bool UI_levels::TrySendDataToServer() {
    common::RatingService* rating = common::RatingService::registered();
    const bool reachable = vv::network::reachability() != vv::NetworkReachability::NotReachable;
    if (!reachable || !rating || rating->WithoutAcc() || !rating->canPush()) {
        Profile::set(common::keys::updateRatingNeeded, 1);
        common::gameLog("data NOT sended to server, internet connection off");
        return false;
    }
    // Marked sent as the push starts; a failure of this push, unless a later one started,
    // marks it pending again.
    Profile::set(common::keys::updateRatingNeeded, 0);
    // Both requests share one number, so either failing marks the data pending. Once push 2 has
    // started, a late failure of push 1 is ignored.
    const int push = ++g_latestPush;
    auto answer = [push](bool ok) {
        if (ok || push != g_latestPush) return;
        Profile::set(common::keys::updateRatingNeeded, 1);
        common::gameWarning("rating push failed: UpdateRatingNeeded is 1 again");
    };
    rating->SendRank(Profile::globalScore(), answer);
    rating->SendDataToServer(answer);
    return true;
}

// Compares the values last shown with the profile; each difference starts a count and tries a
// push.
void UI_levels::UpdateCoinsCount() {
    const int coins = Profile::coins();
    if (old_coins_value != coins) {
        startRoutine(countTo(coins_count, old_coins_value, coins, common::keys::coins, &UI_levels::old_coins_value));
        TrySendDataToServer();
    }
    const int hearts = Profile::hearts();
    if (old_hearts_value != hearts) {
        startRoutine(countTo(hearts_count, old_hearts_value, hearts, common::keys::hearts, &UI_levels::old_hearts_value));
        TrySendDataToServer();
    }
}

// shown points at the member that remembers the label's value, so one routine serves both coins
// and hearts.
vv::Routine UI_levels::countTo(vv::Ref<vv::Text> counter, int from, int to, common::IntKey key, int UI_levels::*shown) {
    if (!counter) {
        common::gameWarning(concat("UI_levels: no counter for ", key.name));
        co_return;
    }
    // Real frame time: the count finishes with the game paused too.
    for (double e = 0; e < kCountSeconds; e += engine().time().unscaledDeltaTime) {
        const double t = e / kCountSeconds;
        // Halfway from 100 to 200 this shows 150. Widening to double first keeps the difference
        // from overflowing, and the label is tested again because it may go between frames.
        if (counter) counter->text = std::to_string(common::nearest(from + (static_cast<double>(to) - from) * t));
        co_await vv::nextFrame();
    }
    // The loop stops short of the full time and the profile may have changed meanwhile, so the
    // final figure is read again.
    const int stored = Profile::get(key);
    if (counter) counter->text = std::to_string(stored);
    this->*shown = stored;
}

void UI_levels::HardReset() {
    // Wipes every stored preference, then reloads so the menu is drawn from the defaults.
    vv::Prefs::deleteAll();
    engine().loadScene("Levels");
}

} // namespace velvane::ride
