#pragma once
// The ghost of the best ride of a built-in road, on the ride manager's object. Every physics
// step from the ride's start (the end of the road's preview) to the finish it records the
// cart's and the rider's poses; a win faster than the stored best (or the first win) stores
// the ride as the road's ghost, written whole, and the win popup says the time against the
// ghost ("-1.3 s"). While a stored ghost exists and the "ghost" setting is not 0 it plays the
// ghost's poses on the translucent copy (cartCopy, riderCopy: drawn only, no colliders) at
// the live ride's scaled time; setShown changes the setting. A file it cannot read is left alone and ignored with a log
// line. Builder and community rides keep no ghost.
#include <filesystem>
#include <optional>

#include "platform/core/Component.h"
#include "ride/ghost/GhostTrack.h"

namespace vv {
class Text;
}

namespace velvane::ride {

class CameraFollow;
class SessionManager;

class GhostRide : public vv::Behaviour<GhostRide> {
public:
    vv::Ref<vv::GameObject> cart, rider;         // the live ones
    vv::Ref<vv::GameObject> copy;                // holds cartCopy and riderCopy
    vv::Ref<vv::GameObject> cartCopy, riderCopy; // the ghost's
    vv::Ref<CameraFollow> camera;
    vv::Ref<vv::Text> gapText; // on the win popup

    // Where road n's ghost is kept: the data folder's ghosts/road-<n>.ghost.
    static std::filesystem::path fileFor(int roadNumber);

    void start() override;
    void fixedUpdate() override;

    // The "ghost" setting: stored, and the copy shown or hidden at once.
    static bool shownSetting();
    void setShown(bool shown);

    // The ride recorded so far, and the ghost played (if any).
    const ghost::Track& live() const { return m_live; }
    const std::optional<ghost::Track>& best() const { return m_best; }

private:
    void finish();
    void showGhostAt(double seconds);

    vv::Ref<SessionManager> m_session;
    int m_road = 0;
    ghost::Track m_live;
    std::optional<ghost::Track> m_best;
    bool m_active = false;
    bool m_finished = false;
    size_t m_cursor = 0;     // the ghost frame shown
    double m_cursorEnd = 0;  // scaled seconds at the end of that frame
};

} // namespace velvane::ride
