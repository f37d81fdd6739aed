#include "sharing/PreviewCustomLevels.h"

#include "builder/BuilderManager.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Folders.h"

namespace velvane::sharing {

void PreviewCustomLevels::start() {
    if (cameraPreview) camPos = cameraPreview->transform().position();
}

void PreviewCustomLevels::onEnable() {
    if (BM) m_saved = BM->slotSaved.subscribe([this](int slot) { MakePreview("MyLevel_" + std::to_string(slot), false); });
}

void PreviewCustomLevels::onDisable() { m_saved.reset(); }

void PreviewCustomLevels::MakePreview(const std::string& name, bool shareit) { startRoutine(takePicture(name, shareit)); }

vv::Routine PreviewCustomLevels::takePicture(std::string name, bool shareit) {
    switchView(true);
    // A press handled between frames would otherwise read the frame already drawn.
    co_await vv::nextFrame();
    co_await vv::endOfFrame();
    const int w = vv::Screen::width(), h = vv::Screen::height();
    preview = std::make_shared<vv::Texture2D>(w, std::max(1, h / 3));
    preview->readPixels({0, static_cast<float>(h / 3), static_cast<float>(w), static_cast<float>(h / 3)});
    preview->apply();
    co_await vv::endOfFrame();
    if (shareit) {
        common::gameLog("preview " + name + " taken; sharing it is not part of this build");
    } else {
        const auto path = vv::Folders::persistentDataPath() / "previews" / (name + ".jpg");
        const std::vector<std::uint8_t> jpeg = vv::ImageCodec::encodeJpeg(*preview, 75);
        const auto written = jpeg.empty() ? vv::Result<void>(vv::fail("the picture could not be encoded"))
                                          : vv::writeFileAtomic(path, {reinterpret_cast<const char*>(jpeg.data()), jpeg.size()});
        if (written)
            common::gameLog("preview image saved to gallery");
        else
            common::gameError("preview not saved: " + path.string() + ": " + written.reason());
    }
    switchView(false);
}

void PreviewCustomLevels::switchView(bool state) {
    if (cameraPreview) {
        cameraPreview->setActive(state);
        if (state) {
            if (BM && BM->Parent && BM->Parent->childCount() > 0) {
                const vv::GameObject& middle = BM->Parent->child(BM->Parent->childCount() / 2);
                const float x = middle.transform().position().x;
                cameraPreview->transform().setPosition(cameraPreview->transform().position() + vv::Vector3{x, 0, 0});
                common::gameLog(common::concat(x));
            }
        } else {
            cameraPreview->transform().setPosition(camPos);
        }
    }
    if (cameraMain) cameraMain->setActive(!state);
    if (UI_canvas) UI_canvas->setActive(!state);
}

} // namespace velvane::sharing
