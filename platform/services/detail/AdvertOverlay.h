#pragma once
// The advert service's video on the screen (see RewardedAds.h): a root canvas above every
// other with the animation, the real-time countdown and the skip / close button. Each frame it
// advances by the unscaled frame time, so the paused game does not stop it. It tells its
// owner once how the video ended, and the owner takes it down.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/RewardedAds.h"

namespace vv {
class Button;
class Image;
class LocalizedText;
class Text;
} // namespace vv

namespace vv::detail {

class AdvertOverlay : public Behaviour<AdvertOverlay> {
public:
    double videoSeconds = 15;
    bool failMidway = false;
    std::function<void(AdvertResult)> ended;

    Ref<Image> backdrop;
    Ref<Image> runner;
    Ref<Text> countdown;
    Ref<LocalizedText> closeLabel;
    std::string closeId;

    // Builds the overlay in the kept scene, so that it stays over a scene load.
    static AdvertOverlay& raise(double videoSeconds, bool failMidway, const AdvertTexts& texts,
                                std::function<void(AdvertResult)> ended);

    void update() override;
    void Close();

private:
    void end(AdvertResult result);
    double m_elapsed = 0;
    bool m_ended = false;
};

} // namespace vv::detail
