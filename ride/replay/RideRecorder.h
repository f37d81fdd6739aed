#pragma once
// Records a built-in road's ride for the rating server, or a shared level's for the level pool's
// proof, or sets one up for a replay. The first object of "mainScene" and "mainSceneCustomLevels": at its awake it takes the shared random state, the engine's clocks,
// the profile values of RideRecording::profileKeys() and the screen; then every input event
// as the input system applies it and every frame's seconds, until the ride ends. A win that
// raised the road's best score writes the recording (the data folder's rides/road-<n>.ride,
// whole: common/RecordedRides.h) and logs "ride: recorded road N, score S, F frames"; a won
// shared level (road 0, score 0) writes proof.ride and logs "ride: recorded the shared level,
// F frames". A loss, a shown ride or a ride past the recording's caps keeps nothing. Builder
// rides have no recorder.
//
// With a replay pending (replayNext, by the replay step before it loads the scene) its awake
// puts the recording's random state and clocks back instead, at the same point of the load.
#include <filesystem>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "ride/replay/RideRecording.h"

namespace velvane::ride {

class RideRecorder : public vv::Behaviour<RideRecorder> {
public:
    std::string weather; // the backdrop's, set by the scene

    // The recording the next recorder on this thread starts from; it must outlive that awake.
    static void replayNext(const RideRecording* recording);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void finish();
    void keep(const std::filesystem::path& file, const std::string& done);

    RideRecording m_ride;
    bool m_on = false;
    int m_bestBefore = 0;
};

// A replay's touches of one frame, queued into this thread's input before the frame runs: the
// events from index next on that belong to frame, positions times scale (the recording's screen
// onto this one). The index after them.
size_t queueRecordedFrame(const RideRecording& recording, size_t next, int frame, vv::Vector2 scale = {1, 1});

} // namespace velvane::ride
