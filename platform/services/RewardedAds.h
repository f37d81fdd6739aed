#pragma once
// Rewarded video adverts as a game asks for them: initialise with the game id, wait until a
// placement is ready, show it, and hear how it ended. Main thread only; listeners hear the
// events on the main thread, from the call that caused them or from the frame loop.
//
// This desktop service plays a video of its own. The game id must be decimal digits. The
// placement "rewardedVideo" is ready ads.load_seconds (1) of real time after initialising and
// after each showing; any other placement is an error. Showing sends started, pauses the game
// (time scale 0) and mutes it, and raises the root object "AdvertOverlay" over every canvas:
// "Video", "Countdown" (ads.video_seconds, 15, of real time) and "Close", which reads Skip
// until the end (a skipped result) and Close after it (finished). For tests the setting
// ads.fail makes "init", "load" or "show" send an error event, and "midway" end the video
// halfway with a failed result.
#include <string>
#include <string_view>

namespace vv {

enum class AdvertResult { Failed, Skipped, Finished };

class AdvertListener {
public:
    virtual ~AdvertListener() = default;
    virtual void onAdvertReady(const std::string& placement) = 0;
    virtual void onAdvertError(const std::string& placement, const std::string& message) = 0;
    virtual void onAdvertStarted(const std::string& placement) = 0;
    virtual void onAdvertFinished(const std::string& placement, AdvertResult result) = 0;
};

class RewardedAds {
public:
    static constexpr const char* kOverlayName = "AdvertOverlay";

    static bool isInitialized();
    // A bad game id, or a service told to fail, logs a line and sends an error event.
    static void initialize(std::string_view gameId, bool testMode);
    static bool isReady(std::string_view placement);
    static void show(std::string_view placement);
    // Whether a video is on the screen now.
    static bool isShowing();

    // A listener stays until removed; the caller keeps it alive meanwhile.
    static void addListener(AdvertListener& listener);
    static void removeListener(AdvertListener& listener);

    RewardedAds() = delete;
};

} // namespace vv
