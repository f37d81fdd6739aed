/*
 * Takes a level's picture by swapping the builder's view for the preview camera, capturing a frame
 * and cutting out its middle band. A saved slot or a call to MakePreview starts the routine, which
 * then either hands the picture to the uploader or writes it to disk. Its two switchView calls
 * belong together: the first moves the camera by an offset, the second puts it back where start
 * found it.
 */
#include "sharing/PreviewCustomLevels.h"

#include "builder/BuilderManager.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"
#include "sharing/ImageUploader.h"
#include "sharing/PoolAddresses.h"

namespace velvane::sharing {

void PreviewCustomLevels::start() {
    // The resting place that switchView returns to; without it the offsets of successive pictures
    // would add up.
    if (cameraPreview) camPos = cameraPreview->transform().position();
}

void PreviewCustomLevels::onEnable() {
    // Saving slot 3 makes the local picture "MyLevel_3". BM must be set before the object is
    // enabled, or nothing is subscribed.
    if (BM) m_saved = BM->slotSaved.subscribe([this](int slot) { MakePreview("MyLevel_" + std::to_string(slot), false); });
}

void PreviewCustomLevels::onDisable() { m_saved.reset(); }

void PreviewCustomLevels::MakePreview(const std::string& name, bool shareit) { startRoutine(takePicture(name, shareit)); }

// The name is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
vv::Routine PreviewCustomLevels::takePicture(std::string name, bool shareit) {
    switchView(true);
    // The pictured frame is one that began with the preview camera on.
    co_await vv::nextFrame();
    co_await vv::endOfFrame();
    // The frame as drawn now (a run nobody watches draws only for a capture), its middle third.
    const std::shared_ptr<vv::Texture2D> screen = vv::ScreenCapture::captureToTexture();
    // A screen 1080 rows high gives a band of 360, so rows 360 to 719 are kept.
    const int w = screen->width(), band = std::max(1, screen->height() / 3);
    preview = std::make_shared<vv::Texture2D>(w, band);
    // Rows follow one another, w pixels each, so the band's first pixel is at band * w.
    std::vector<vv::Color32> pixels(screen->getPixels32().begin() + static_cast<std::ptrdiff_t>(band) * w,
                                    screen->getPixels32().begin() + static_cast<std::ptrdiff_t>(2 * band) * w);
    preview->setPixels32(std::move(pixels));
    preview->apply();
    co_await vv::endOfFrame();
    if (shareit) {
        // The upload is not waited for; its outcome reaches only the log, and the view is switched
        // back meanwhile.
        ImageUploader::Initialize(engine())
            .SetUrl(URL.empty() ? previewUploadUrl() : URL)
            .SetTexture(preview)
            .SetFieldName("myimage")
            .SetFileName(name)
            .SetType(ImageType::JPG)
            .OnError([](const std::string& text) { common::gameLog(text); })
            .OnComplete([](const std::string& text) { common::gameLog(text); })
            .Upload();
    } else {
        const auto path = vv::Folders::persistentDataPath() / "previews" / (name + ".jpg");
        const std::vector<std::uint8_t> jpeg = vv::ImageCodec::encodeJpeg(*preview, 75);
        // An empty encoding is turned into a failed result, so the one check below covers both
        // encoding and writing.
        const auto written = jpeg.empty() ? vv::Result<void>(vv::fail("the picture could not be encoded"))
                                          : vv::writeFileAtomic(path, {reinterpret_cast<const char*>(jpeg.data()), jpeg.size()});
        if (written)
            common::gameLog("preview image saved to gallery");
        else
            common::gameError("preview not saved: " + path.string() + ": " + written.reason());
    }
    // Both branches come here, a failed write included, so the builder's camera and canvas return
    // either way.
    switchView(false);
}

void PreviewCustomLevels::switchView(bool state) {
    if (cameraPreview) {
        cameraPreview->setActive(state);
        if (state) {
            if (BM && BM->Parent && BM->Parent->childCount() > 0) {
                // Integer division: five children give index 2, and so do four.
                const vv::GameObject& middle = BM->Parent->child(BM->Parent->childCount() / 2);
                // Along the road to its middle module, and down with it: a level that descends would
                // otherwise leave the picture's band, which is the middle third of the view.
                const vv::Vector3 at = middle.transform().position();
                // Added to the resting position, which keeps the camera's own height and distance:
                // from (0, 5, -10), a module at x 40, y -3 moves it to (40, 2, -10).
                cameraPreview->transform().setPosition(cameraPreview->transform().position() + vv::Vector3{at.x, at.y, 0});
                common::gameLog(common::concat(at.x));
            }
        } else {
            cameraPreview->transform().setPosition(camPos);
        }
    }
    if (cameraMain) cameraMain->setActive(!state);
    if (UI_canvas) UI_canvas->setActive(!state);
}

} // namespace velvane::sharing
