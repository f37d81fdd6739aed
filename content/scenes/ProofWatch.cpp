/*
 * Carries a downloaded recording across a scene load and plays it back on the other side. A press
 * starts a routine that fetches and checks the recording, swaps in its profile values and weather,
 * leaves everything in t_next and loads the community ride. The watcher of the new scene takes it
 * over in awake. From there the pace callback hands out the frame times while update queues the
 * touches of the frame to come. The player's values return through end, after the last frame or
 * when the component is destroyed.
 */
#include "content/scenes/ProofWatch.h"

#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "content/scenes/CommunityRideScene.h"
#include "content/scenes/UiParts.h"
#include "content/scenery/Weathers.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/net/WebRequest.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/HideAfter.h"
#include "ride/SessionManager.h"
#include "ride/SimulationVersion.h"
#include "ride/levelSelected.h"
#include "ride/replay/RideRecorder.h"

namespace velvane::content::scenes {
namespace {

// A proof on its way from the button's press to the replaying scene, with what it replaces.
struct Watch {
    ride::RideRecording recording;
    std::string address;
    std::vector<std::pair<std::string, int>> playerValues;
    std::string playerWeather;
};
// Outlives the scene change, which the component does not. Awake moves it out and leaves it null,
// so the next load without a fetched proof is an ordinary ride.
thread_local std::shared_ptr<Watch> t_next;

// Empty when there is no carrier, or when its level has no entry in the address list; awake then
// keeps the button hidden.
std::string proofAddress() {
    const ride::levelSelected* carried = ride::levelSelected::instance.get();
    if (!carried || carried->level < 0 || carried->level >= static_cast<int>(carried->proofAddresses.size())) return "";
    return carried->proofAddresses[static_cast<size_t>(carried->level)];
}

// Why this recording cannot be watched here; "" when it can.
std::string unwatchable(const ride::RideRecording& r) {
    if (r.road != 0) return "it is a ride of road " + std::to_string(r.road) + ", not of a shared level";
    // The replay computes the ride again from touches and frame times, so another simulation
    // version could end the same inputs differently.
    if (r.version != ride::kSimulationVersion)
        return "recorded by version " + std::to_string(r.version) + ", this game is " + std::to_string(ride::kSimulationVersion);
    if (!scenery::weatherNamed(r.weather)) return "there is no weather \"" + r.weather + "\"";
    return "";
}

class ProofWatch : public vv::Behaviour<ProofWatch> {
public:
    // These three live under the HUD, which can go before this object does, so they are checked
    // before use.
    vv::Ref<vv::Button> button;
    vv::Ref<vv::Text> time;
    vv::Ref<vv::Text> message;

    void awake() override {
        // The recorder, first in the scene, has taken the recording's state already.
        m_watch = std::move(t_next);
        if (time) time->gameObject().setActive(m_watch != nullptr);
        if (button) button->gameObject().setActive(!m_watch && !proofAddress().empty());
        if (m_watch) begin();
    }

    void update() override {
        if (!m_watch || m_ended) return;
        // After every start: the show-me autopilot has looked at Shown and stayed off.
        if (ride::SessionManager* session = ride::SessionManager::instance.get()) session->Shown = true;
        // The pace has already counted the running frame, so m_next is the one after it. With 3
        // frames, begin queues 0, the updates of the first two frames queue 1 and 2, and the third
        // finds m_next at 3 and ends the replay.
        if (m_next < m_watch->recording.frameSeconds.size()) {
            queue(m_next);
            return;
        }
        const ride::SessionManager* session = ride::SessionManager::instance.get();
        const size_t frames = m_watch->recording.frameSeconds.size();
        // A missing session counts as not won, and so does a win followed by a death.
        common::gameLog(session && session->win && !session->die
                            ? common::concat("proof: won the shared level after ", frames, " frames")
                            : common::concat("proof: the shared level not won after ", frames, " frames"));
        end();
    }

    // Covers a scene left in the middle of the replay; after a finished one, m_ended makes this
    // call do nothing.
    void onDestroy() override { end(); }

    void press() {
        // Presses are ignored while a request is pending, so two downloads never run at once for
        // this watcher.
        if (!m_fetching) startRoutine(fetch());
    }

private:
    void begin() {
        const std::vector<double>& frames = m_watch->recording.frameSeconds;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", std::accumulate(frames.begin(), frames.end(), 0.0));
        if (time) vv::localize(*time, "community.proof_time", {seconds});
        // The callback captures this, so end has to remove it before the component is gone. Once
        // the recorded times are used up, it passes the driver's own time through.
        engine().setFramePace([this](double driver) {
            const std::vector<double>& seconds = m_watch->recording.frameSeconds;
            return m_next < seconds.size() ? seconds[m_next++] : driver;
        });
        common::gameLog(common::concat("proof: watching ", m_watch->address, ", ", frames.size(), " frames"));
        // Update only queues the frame after the running one, so the first frame's touches must be
        // queued here.
        queue(0);
    }

    // The touches of that frame, before it runs, from the recording's screen onto this one.
    void queue(size_t frame) {
        const ride::RideRecording& r = m_watch->recording;
        // A recording 1280 wide on a screen 1920 wide gives 1.5 across, so a touch at x 400 lands
        // at 600.
        const vv::Vector2 scale{static_cast<float>(vv::Input::screenWidth()) / static_cast<float>(r.screenWidth),
                                static_cast<float>(vv::Input::screenHeight()) / static_cast<float>(r.screenHeight)};
        // The returned index is where the next call goes on, so frames have to be queued in rising
        // order.
        m_event = ride::queueRecordedFrame(r, m_event, static_cast<int>(frame), scale);
    }

    void end() {
        if (!m_watch || m_ended) return;
        // Set before anything is restored, so that the player's values are written back once and a
        // later call cannot overwrite newer ones.
        m_ended = true;
        engine().setFramePace({});
        for (const auto& [name, value] : m_watch->playerValues) common::Profile::set(common::IntKey{name, 0}, value);
        scenery::setRunWeather(m_watch->playerWeather);
    }

    // Nothing of the player's is touched until the download and both checks have passed; each
    // failure leaves through co_return before the swap.
    vv::Routine fetch() {
        m_fetching = true;
        const std::string address = proofAddress();
        auto request = vv::WebRequest::get(address, ride::RideRecording::kMaxBytes);
        // The raw pointer stays valid during the wait because request lives in the suspended
        // routine.
        co_await vv::until([r = request.get()] { return r->isDone(); });
        m_fetching = false;
        if (!request->succeeded()) {
            common::gameWarning("proof: " + address + " gives no proof: " + request->errorText());
            say("community.proof_missing");
            co_return;
        }
        auto read = ride::readRecording(request->text());
        // One string covers both cases, a text that cannot be parsed and a recording that does not
        // fit; empty means go on.
        const std::string why = read ? unwatchable(*read) : read.reason();
        if (!why.empty()) {
            common::gameWarning("proof: " + address + " cannot be replayed: " + why);
            say("community.proof_bad");
            co_return;
        }
        auto watch = std::make_shared<Watch>();
        watch->recording = std::move(read).value();
        watch->address = address;
        watch->playerWeather = scenery::backdropWeather();
        for (const auto& [name, value] : watch->recording.profile) {
            // The player's value must be read before the next line overwrites it, or end would
            // restore the recording's.
            watch->playerValues.emplace_back(name, common::Profile::get(common::IntKey{name, 0}));
            common::Profile::set(common::IntKey{name, 0}, value);
        }
        scenery::setRunWeather(watch->recording.weather);
        // The pointer leads into the shared Watch, which stays at its address when the shared
        // pointer moves into t_next.
        ride::RideRecorder::replayNext(&watch->recording);
        t_next = std::move(watch);
        // Comes last: the new scene needs the profile, the weather, the recorder's replay and
        // t_next all in place.
        engine().loadScene(kCommunityRideScene);
    }

    void say(const char* id) {
        if (!message) return;
        vv::localize(*message, id);
        // Off first, so that a message still on screen is activated afresh rather than just left
        // on.
        message->gameObject().setActive(false);
        message->gameObject().setActive(true);
    }

    std::shared_ptr<Watch> m_watch; // shared: a component copies
    size_t m_next = 0;  // frames the pace has started
    size_t m_event = 0; // the next event to queue
    bool m_ended = false;
    bool m_fetching = false;
};

} // namespace

void addProofWatch(vv::Scene& scene, vv::GameObject& hud) {
    using namespace parts;
    // Its own object: the HUD goes when the ride ends, the replay's last frames do not.
    ProofWatch& watch = scene.createObject("ProofWatch").addComponent<ProofWatch>();
    vv::Button& button = localButton(hud, "WatchProof", "community.watch_proof", {{330, 52}, {-24, -92}, {1, 1}}, kButton);
    // The listener holds a checked reference, so a press after the watcher has gone does nothing.
    button.onClick.addListener([w = vv::Ref<ProofWatch>(&watch)] {
        if (w) w->press();
    });
    // Takes the same spot as the button, which works because their conditions in awake exclude
    // each other.
    vv::Text& time = localText(hud, "ProofTime", "community.proof_time", {{330, 44}, {-24, -92}, {1, 1}}, 26,
                               vv::TextAnchor::MiddleRight, kGold, {"0"});
    // Lets touches, replayed ones included, pass through the label.
    time.raycastTarget = false;
    vv::Text& message = localText(hud, "ProofMessage", "community.proof_missing", {{560, 40}, {-24, -150}, {1, 1}}, 22,
                                  vv::TextAnchor::MiddleRight, kHint);
    message.raycastTarget = false;
    message.gameObject().addComponent<ride::HideAfter>().seconds = 4;
    // Hidden until say switches it on.
    message.gameObject().setActive(false);
    watch.button = &button;
    watch.time = &time;
    watch.message = &message;
}

} // namespace velvane::content::scenes
