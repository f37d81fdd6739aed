#pragma once
// Rewarded video adverts as a game asks for them: initialise with the game id, wait until a
// placement is ready, show it, and hear how it ended. Main thread only; listeners hear the
// events on the main thread, from the call that caused them or from the frame loop.
//
// This desktop service plays a video of its own. The game id must be decimal digits. The
// placement "rewardedVideo" is ready ads.load_seconds (1) of real time after initialising and
// after each showing; any other placement is an error. Showing sends started, pauses the game
// (time scale 0) and mutes it, and raises the root object "AdvertOverlay" over every canvas:
// "Video" (a title and a line over it), "Countdown" (ads.video_seconds, 15, of real time) and
// "Close", which reads the skip label until the end (a skipped result) and the close label
// after it (finished). The game gives these words as locale ids (setTexts, per engine). For tests the setting
// ads.fail makes "init", "load" or "show" send an error event, and "midway" end the video
// halfway with a failed result.
#include <string>
#include <string_view>

namespace vv {

enum class AdvertResult { Failed, Skipped, Finished };

// Locale ids of the video's words; an id left empty shows nothing.
struct AdvertTexts {
    std::string title, line, skip, close;
};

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
    // The words of the next videos of this engine.
    static void setTexts(AdvertTexts texts);

    // A listener stays until removed; the caller keeps it alive meanwhile.
    static void addListener(AdvertListener& listener);
    static void removeListener(AdvertListener& listener);

    RewardedAds() = delete;
};

} // namespace vv
