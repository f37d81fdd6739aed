/*
 * Records one ride so that it can be run again: the starting state in awake, the input events
 * through a tap, and the real time of each frame in update. When a replay is pending, awake
 * restores that recording's random state and clock instead, and m_on stays false. A death or a
 * passed cap clears m_on and the ride is dropped, while a win leads to finish, which decides
 * whether keep is called. awake must run before onEnable, since the tap is set only when m_on is
 * already true.
 */
#include "ride/replay/RideRecorder.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/RecordedRides.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/AtomicFile.h"
#include "ride/SessionManager.h"
#include "ride/SimulationVersion.h"
#include "ride/levelSelected.h"
#include "ride/replay/RideClock.h"

namespace velvane::ride {
namespace {

thread_local const RideRecording* t_replay = nullptr;
// The recorder whose tap the input system holds: the next scene's may come before this one goes.
thread_local const RideRecorder* t_tapOwner = nullptr;

void logPastCaps() { common::gameLog("ride: not recorded, past the recording's caps"); }

} // namespace

// Queues one frame's events and returns where the next call should go on. The loop stops at the
// first event of another frame, so events must be in frame order and no frame that has some may be
// skipped. They are consumed even without an input system.
size_t queueRecordedFrame(const RideRecording& r, size_t next, int frame, vv::Vector2 scale) {
    vv::InputSystem* input = vv::InputSystem::current();
    for (; next < r.events.size() && r.events[next].frame == frame; ++next) {
        const RecordedEvent& e = r.events[next];
        vv::InputSystem::RawEvent raw{static_cast<vv::InputSystem::EventType>(e.type),
                                      {static_cast<float>(e.x) * scale.x, static_cast<float>(e.y) * scale.y}};
        raw.id = e.id;
        raw.down = e.down;
        raw.source = static_cast<vv::PointerSource>(e.source);
        raw.amount = static_cast<float>(e.amount);
        raw.text = e.text;
        if (input) input->queue(std::move(raw));
    }
    return next;
}

// Keeps only the pointer, so the recording must live until the next awake, which uses it once and
// clears it.
void RideRecorder::replayNext(const RideRecording* recording) { t_replay = recording; }

void RideRecorder::awake() {
    if (t_replay) {
        vv::Random::shared().setState(t_replay->random);
        engine().restoreClock(clockOf(*t_replay));
        t_replay = nullptr;
        return;
    }
    const levelSelected* carried = levelSelected::instance.get();
    if (!carried || carried->shown) return;
    m_on = true;
    m_ride.version = kSimulationVersion;
    const bool shared = !carried->CustomLevels.empty();
    m_ride.road = shared ? 0 : carried->level + 1;
    // Read before the ride can store a score, so finish can tell whether the best has risen.
    m_bestBefore = shared ? 0 : common::Profile::levelScore(carried->level);
    m_ride.weather = weather;
    m_ride.screenWidth = vv::Input::screenWidth();
    m_ride.screenHeight = vv::Input::screenHeight();
    m_ride.random = vv::Random::shared().state();
    m_ride.clock = clockValues(engine().clock());
    for (const std::string_view key : RideRecording::profileKeys())
        m_ride.profile.emplace_back(std::string(key), common::Profile::get(common::IntKey{key, 0}));
    if (shared) return;
    const std::string shown = RideRecording::shownKeyOf(m_ride.road);
    m_ride.profile.emplace_back(shown, common::Profile::get(common::IntKey{shown, 0}));
}

void RideRecorder::onEnable() {
    vv::InputSystem* input = vv::InputSystem::current();
    if (!m_on || !input) return;
    t_tapOwner = this;
    input->setTap([this](const vv::InputSystem::RawEvent& e) {
        if (!m_on) return;
        // One event too many ends the whole recording, as a ride replayed with an input missing
        // could go differently.
        if (m_ride.events.size() >= RideRecording::kMaxEvents || e.text.size() > RideRecording::kMaxTextBytes) {
            m_on = false;
            logPastCaps();
            return;
        }
        // The frame number is the count of frame times stored so far: after three updates an event
        // gets 3, the index the next update fills.
        m_ride.events.push_back({static_cast<int>(m_ride.frameSeconds.size()), static_cast<int>(e.type), e.position.x,
                                 e.position.y, e.id, e.down, static_cast<int>(e.source), e.amount, e.text});
    });
}

void RideRecorder::onDisable() {
    // A newer recorder may already have set its own tap, which this one must not remove.
    if (t_tapOwner != this) return;
    t_tapOwner = nullptr;
    if (vv::InputSystem* input = vv::InputSystem::current()) input->setTap({});
}

void RideRecorder::update() {
    if (!m_on) return;
    // Stored before the checks below, so the frame that sees the win is part of the recording.
    m_ride.frameSeconds.push_back(engine().time().realDeltaSeconds);
    const SessionManager* session = SessionManager::instance.get();
    if (session && session->die) {
        m_on = false;
        return;
    }
    if (m_ride.frameSeconds.size() >= RideRecording::kMaxFrames) {
        m_on = false;
        logPastCaps();
        return;
    }
    if (session && session->win) finish();
}

void RideRecorder::finish() {
    m_on = false;
    if (m_ride.road == 0) {
        keep(common::sharedLevelRideFile(), "ride: recorded the shared level");
        return;
    }
    const int best = common::Profile::levelScore(m_ride.road - 1);
    // The result shows only through the stored best: if that was 40 and still is 40, nothing is
    // kept. The new score must therefore be stored before update sees the win.
    if (best <= m_bestBefore) return;
    m_ride.score = best;
    keep(common::recordedRideFile(m_ride.road), common::concat("ride: recorded road ", m_ride.road, ", score ", best));
}

void RideRecorder::keep(const std::filesystem::path& file, const std::string& done) {
    const std::string text = writeRecording(m_ride);
    if (text.size() > RideRecording::kMaxBytes) {
        logPastCaps();
        return;
    }
    if (const vv::Result<void> written = vv::writeFileAtomic(file, text); !written) {
        common::gameWarning("ride: the recording of " + file.filename().string() + " is not kept: " + written.reason());
        return;
    }
    common::gameLog(common::concat(done, ", ", m_ride.frameSeconds.size(), " frames"));
}

} // namespace velvane::ride
