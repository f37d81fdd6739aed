/*
 * Builds the advert's screen and plays it from the elapsed real time. raise() makes the widgets
 * and runs the first update(); each later update() moves the countdown, colours and runner on.
 * Running out of time only changes the button's label: the overlay stays until Close() is pressed,
 * or until the midway failure ends it. Both ways lead through end(), which reports once.
 */
#include "platform/services/detail/AdvertOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace vv::detail {
namespace {

constexpr int kAboveEveryCanvas = 1000;
constexpr float kRunnerTrack = 900;

// Three sine waves a third of a turn apart, each between 0.05 and 0.65. At 0 turns red is 0.35,
// green about 0.61 and blue about 0.09.
Color hueColor(double turns) {
    const auto channel = [turns](double offset) {
        return static_cast<float>(0.35 + 0.3 * std::sin(6.283185307179586 * (turns + offset)));
    };
    return {channel(0), channel(1.0 / 3), channel(2.0 / 3), 1};
}

} // namespace

AdvertOverlay& AdvertOverlay::raise(double videoSeconds, bool failMidway, const AdvertTexts& texts,
                                    std::function<void(AdvertResult)> ended) {
    Engine& engine = Engine::current();
    Canvas& canvas = ui::makeCanvas(engine.persistentScene(), RewardedAds::kOverlayName, kAboveEveryCanvas);
    GameObject& root = canvas.gameObject();
    auto& overlay = root.addComponent<AdvertOverlay>();
    overlay.videoSeconds = videoSeconds;
    overlay.failMidway = failMidway;
    overlay.ended = std::move(ended);

    // Catches every touch: nothing of the game below reacts while the video runs.
    Image& video = ui::makePanel(root, "Video", hueColor(0));
    overlay.backdrop = &video;
    localize(ui::makeText(video.gameObject(), "Title", "", {{700, 120}, {0, 80}}, TextAnchor::MiddleCenter, 96),
             texts.title);
    localize(ui::makeText(video.gameObject(), "Line", "", {{700, 60}, {0, -20}}, TextAnchor::MiddleCenter, 36),
             texts.line);
    Image& runner = ui::makeImage(video.gameObject(), "Runner", Color::white(), {{80, 80}, {0, -140}});
    runner.raycastTarget = false;
    overlay.runner = &runner;

    Text& countdown = ui::makeText(root, "Countdown", "", {{120, 60}, {40, -40}, {0, 1}}, TextAnchor::MiddleLeft, 40);
    overlay.countdown = &countdown;
    Button& close = ui::makeButton(root, "Close", "", {{160, 60}, {-40, -40}, {1, 1}});
    // With the pivot in its top right corner, the button's offset of -40, -40 is measured from
    // that corner, so it lies wholly inside the screen.
    close.gameObject().getComponent<RectTransform>()->pivot = {1, 1};
    close.onClick.bind(overlay, &AdvertOverlay::Close);
    overlay.closeLabel = &localize(*close.gameObject().find("Text")->getComponent<Text>(), texts.skip);
    overlay.closeId = texts.close;
    // Fills in the countdown before the first frame is drawn; the fields above must be set by
    // then.
    overlay.update();
    return overlay;
}

void AdvertOverlay::update() {
    if (m_ended) return;
    m_elapsed += engine().time().unscaledDeltaTime;
    if (failMidway && m_elapsed >= videoSeconds / 2) {
        end(AdvertResult::Failed);
        return;
    }
    const double left = std::max(0.0, videoSeconds - m_elapsed);
    // Rounded up, so 14.2 seconds left read 15, and 0 appears only when the time is up.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
    if (countdown && countdown->text != seconds) countdown->text = seconds;
    if (closeLabel && left <= 0 && closeLabel->id != closeId) closeLabel->show(closeId);
    if (backdrop) backdrop->color = hueColor(m_elapsed / 6);
    if (runner) {
        // The runner goes there and back in four seconds. Phase climbs from 0 to 2 and is folded
        // at 1: at 2 s x is 0.5, the right end at 450; at 3 s phase 1.5 folds to 0.5, so x is 0,
        // the middle.
        const double phase = std::fmod(m_elapsed / 2, 2.0);
        const double x = (phase < 1 ? phase : 2 - phase) - 0.5;
        runner->gameObject().getComponent<RectTransform>()->anchoredPosition = {static_cast<float>(x) * kRunnerTrack,
                                                                                -140};
    }
}

// The same limit that switches the label decides the result.
void AdvertOverlay::Close() { end(m_elapsed >= videoSeconds ? AdvertResult::Finished : AdvertResult::Skipped); }

void AdvertOverlay::end(AdvertResult result) {
    if (m_ended) return;
    // Set before the callback, so a further Close() or update() cannot report a second time.
    m_ended = true;
    engine().destroy(gameObject());
    if (ended) ended(result);
}

} // namespace vv::detail
