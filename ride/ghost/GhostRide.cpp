/*
 * Records the live ride as frames and moves the copy through the stored best ride at the same
 * scaled time. start decides once whether the ride takes part and loads the road's track; after
 * that fixedUpdate pushes a frame a step and hands the live total to showGhostAt, until a win
 * leads to finish. The length of m_live drives both the playback and the final comparison, so it
 * must hold only steps after the preview.
 */
#include "ride/ghost/GhostRide.h"

#include <cmath>
#include <cstdio>

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Prefs.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Text.h"
#include "ride/CameraFollow.h"
#include "ride/SessionManager.h"

namespace velvane::ride {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

ghost::Pose poseOf(const vv::GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }

void place(vv::GameObject* o, const ghost::Pose& pose) {
    if (o) o->transform().setPositionAndRotation(pose.position, pose.rotation);
}

// "-1.3" ahead of the ghost, "+0.4" behind it, "0.0" a tie to the tenth (seconds). The
// ride's font has no typographic minus.
std::string gapLine(double seconds) {
    // Rounding comes first so the sign matches the digits shown: -0.04 s becomes -0 tenths, which
    // is neither below nor above zero, and prints as 0.0 without a sign.
    const double tenths = std::round(seconds * 10);
    char text[32];
    std::snprintf(text, sizeof text, "%s%.1f", tenths < 0 ? "-" : tenths > 0 ? "+" : "", std::fabs(tenths) / 10);
    return text;
}

} // namespace

std::filesystem::path GhostRide::fileFor(int roadNumber) {
    return vv::Folders::persistentDataPath() / "ghosts" / ("road-" + std::to_string(roadNumber) + ".ghost");
}

void GhostRide::start() {
    m_session = SessionManager::instance;
    if (copy) copy->setActive(false);
    // m_active stays false for these rides, so fixedUpdate neither records nor stores anything.
    if (!m_session || m_session->BuildingLevel || m_session->Shown) return;
    m_active = true;
    m_road = m_session->CurLevel + 1;
    const std::filesystem::path file = fileFor(m_road);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const vv::Result<std::string> bytes = vv::readFileText(file, kMaxFileBytes);
    vv::Result<ghost::Track> track = bytes ? ghost::decode(*bytes) : vv::Result<ghost::Track>(vv::fail(bytes.reason()));
    if (!track || track->frames.empty()) {
        common::gameWarning("ghost: " + file.string() + " ignored: " + (track ? "no frames" : track.reason()));
        return;
    }
    m_best = std::move(track).value();
    setShown(shownSetting());
}

bool GhostRide::shownSetting() { return vv::Prefs::getInt("ghost", 1) != 0; }

void GhostRide::setShown(bool shown) {
    vv::Prefs::setInt("ghost", shown ? 1 : 0);
    if (!copy) return;
    copy->setActive(shown && m_best);
    if (copy->activeSelf()) showGhostAt(m_live.seconds());
}

void GhostRide::fixedUpdate() {
    if (!m_active || m_finished || !m_session || m_session->die || !cart || !rider) return;
    if (camera && camera->ShowRoad) {
        // The ride starts when the preview ends.
        m_live.frames.clear();
        showGhostAt(0);
        return;
    }
    // Checked before the push, so the step that first sees the win adds no time to the ride.
    if (m_session->win) {
        finish();
        return;
    }
    m_live.frames.push_back({engine().time().fixedDeltaTime, poseOf(*cart), poseOf(*rider)});
    showGhostAt(m_live.seconds());
}

void GhostRide::showGhostAt(double seconds) {
    if (!m_best || !copy || !copy->activeSelf()) return;
    // start refuses a track without frames, so frames[0] exists whenever m_best is set.
    const auto& frames = m_best->frames;
    if (seconds <= 0) {
        m_cursor = 0;
        m_cursorEnd = frames[0].stepSeconds;
    }
    // The cursor only moves forward here, and the last frame stays when the live ride outlasts the
    // ghost. With 0.02 s steps, 0.02 shows frame 0 and 0.04 shows frame 1; the 1e-9 keeps rounding
    // in the sums from moving on a frame early.
    while (m_cursor + 1 < frames.size() && m_cursorEnd < seconds - 1e-9) {
        ++m_cursor;
        m_cursorEnd += frames[m_cursor].stepSeconds;
    }
    place(cartCopy.get(), frames[m_cursor].cart);
    place(riderCopy.get(), frames[m_cursor].rider);
}

void GhostRide::finish() {
    // Set before anything can return, so a failed write is not tried again on the next step.
    m_finished = true;
    const double seconds = m_live.seconds();
    if (m_best && gapText) vv::localize(*gapText, "ghost.gap", {gapLine(seconds - m_best->seconds())});
    if (m_best && seconds >= m_best->seconds()) return;
    const std::filesystem::path file = fileFor(m_road);
    const vv::Result<void> written = vv::writeFileAtomic(file, ghost::encode(m_live));
    if (!written) {
        common::gameWarning("ghost: the best ride of road " + std::to_string(m_road) + " is not kept: " + written.reason());
        return;
    }
    char line[96];
    std::snprintf(line, sizeof line, "ghost: the best ride of road %d kept, %.1f s", m_road, seconds);
    common::gameLog(line);
}

} // namespace velvane::ride
