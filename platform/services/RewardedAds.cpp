/*
 * Runs the rewarded video's cycle on one set of flags kept per engine: a successful initialize()
 * starts a timed load, the load ends in a ready event, show() uses it up, and the end of the video
 * starts the next load. The video itself belongs to AdvertOverlay, which hands its result to
 * ended(). Until then the game's time scale and volume wait in the state to be put back. Events
 * reach the listeners through tell(), and failures go through error(), which logs them too.
 */
#include "platform/services/RewardedAds.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/services/detail/AdvertOverlay.h"

namespace vv {
namespace {

constexpr std::string_view kPlacement = "rewardedVideo";

struct AdsState {
    bool initialized = false;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    float pausedTimeScale = 1;
    float mutedVolume = 1;
    std::vector<AdvertListener*> listeners;
    AdvertTexts texts;
};

AdsState& state() { return Engine::current().state<AdsState>(); }

enum class Fault { None, Init, Load, Show, Midway };

// Reads the setting anew at each step, so a change between a load and a show counts. An unknown
// word is no fault here; initialize() is where it gets its warning.
Fault fault() {
    const std::string value = Settings::getString("ads.fail");
    if (value.empty()) return Fault::None;
    if (value == "init") return Fault::Init;
    if (value == "load") return Fault::Load;
    if (value == "show") return Fault::Show;
    if (value == "midway") return Fault::Midway;
    return Fault::None;
}

double secondsSetting(const char* key, double fallback) {
    const std::string text = Settings::getString(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number from 0 to 3600: "2.5" passes, "2s" stops at the s and falls
    // back. Written as !(value >= 0), the test turns away NaN as well as negatives.
    if (end == text.c_str() || *end != '\0' || !(value >= 0) || value > 3600) {
        log::warning(std::string("adverts: ") + key + " = '" + text + "' is no number of seconds; " +
                     std::to_string(fallback) + " it is");
        return fallback;
    }
    return value;
}

// Listeners may come and go while hearing an event: each hears it only while still listed.
template <class Call>
void tell(Call call) {
    // The walk goes over a copy because a listener that adds or removes one could invalidate the
    // iterators of the real list. One added meanwhile first hears the next event; one removed is
    // only compared by address, not called.
    const std::vector<AdvertListener*> snapshot = state().listeners;
    for (AdvertListener* listener : snapshot) {
        const auto& now = state().listeners;
        if (std::find(now.begin(), now.end(), listener) != now.end()) call(*listener);
    }
}

void error(std::string_view placement, const std::string& message) {
    log::warning("adverts: " + message);
    tell([&](AdvertListener& l) { l.onAdvertError(std::string(placement), message); });
}

Routine load() {
    state().loading = true;
    // Real seconds, so a paused game does not hold up the load.
    co_await realSeconds(secondsSetting("ads.load_seconds", 1));
    AdsState& s = state();
    s.loading = false;
    if (fault() == Fault::Load) {
        error(kPlacement, "rewardedVideo failed to load");
        co_return;
    }
    s.loaded = true;
    tell([](AdvertListener& l) { l.onAdvertReady(std::string(kPlacement)); });
}

void startLoading() {
    AdsState& s = state();
    if (s.loading || s.loaded) return;
    Engine::current().startRoutine(load());
}

void ended(AdvertResult result) {
    AdsState& s = state();
    // The flag, time scale and volume are back before the listeners hear the result, so what they
    // set in their handlers is not overwritten here.
    s.showing = false;
    Engine::current().setTimeScale(s.pausedTimeScale);
    AudioListener::setVolume(s.mutedVolume);
    tell([result](AdvertListener& l) { l.onAdvertFinished(std::string(kPlacement), result); });
    startLoading();
}

} // namespace

bool RewardedAds::isInitialized() { return state().initialized; }

void RewardedAds::initialize(std::string_view gameId, bool /*testMode: this service has no test videos*/) {
    AdsState& s = state();
    if (s.initialized) return;
    const std::string failure = Settings::getString("ads.fail");
    if (!failure.empty() && fault() == Fault::None)
        log::warning("adverts: ads.fail = '" + failure + "' is none of init, load, show, midway; ignored");
    // all_of is true for an empty range, so an empty id needs its own test.
    const bool digits = !gameId.empty() && std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        error("", "the game id '" + std::string(gameId) + "' is not decimal digits; adverts stay off");
        return;
    }
    if (fault() == Fault::Init) {
        error("", "initialisation failed");
        return;
    }
    s.initialized = true;
    log::info("adverts: initialised for game " + std::string(gameId));
    startLoading();
}

bool RewardedAds::isReady(std::string_view placement) {
    const AdsState& s = state();
    return placement == kPlacement && s.loaded && !s.showing;
}

void RewardedAds::show(std::string_view placement) {
    AdsState& s = state();
    // Each refusal sends one error event and leaves the flags as they were, so a loaded video
    // stays loaded.
    if (!s.initialized) return error(placement, "show before initialisation");
    if (placement != kPlacement) return error(placement, "no placement named '" + std::string(placement) + "'");
    if (s.showing || !s.loaded) return error(placement, "rewardedVideo is not ready");
    if (fault() == Fault::Show) return error(placement, "rewardedVideo failed to show");
    // Everything ended() needs is set before raise(), which runs a first update and can end the
    // video at once: with ads.video_seconds 0 and the midway fault it does.
    s.loaded = false;
    s.showing = true;
    Engine& engine = Engine::current();
    s.pausedTimeScale = engine.time().timeScale;
    s.mutedVolume = AudioListener::volume();
    engine.setTimeScale(0);
    AudioListener::setVolume(0);
    tell([](AdvertListener& l) { l.onAdvertStarted(std::string(kPlacement)); });
    detail::AdvertOverlay::raise(secondsSetting("ads.video_seconds", 15), fault() == Fault::Midway, s.texts, ended);
}

bool RewardedAds::isShowing() { return state().showing; }

void RewardedAds::setTexts(AdvertTexts texts) { state().texts = std::move(texts); }

void RewardedAds::addListener(AdvertListener& listener) {
    auto& l = state().listeners;
    if (std::find(l.begin(), l.end(), &listener) == l.end()) l.push_back(&listener);
}

void RewardedAds::removeListener(AdvertListener& listener) {
    if (!Engine::exists()) return;
    auto& l = state().listeners;
    l.erase(std::remove(l.begin(), l.end(), &listener), l.end());
}

} // namespace vv
