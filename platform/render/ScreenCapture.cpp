/*
 * Gets a picture from the current render system, or makes a blank one when there is none, and can
 * write it to an image file. Saving dereferences the picture unchecked, so the capture step must
 * never return null.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/render/backend/GlFrameTarget.h"

namespace vv {

std::shared_ptr<Texture2D> ScreenCapture::captureToTexture(int superSize) {
    if (RenderSystem* system = RenderSystem::current()) return system->capture(superSize);
    log::warning("screen capture without a render system: the picture is blank");
    // superSize has no effect here: a 1280x720 screen gives a 1280x720 picture even when 4 was
    // asked.
    return Texture2D::create(Screen::width(), Screen::height(), backend::nullScreenColor());
}

Result<void> ScreenCapture::captureToFile(const std::string& path, int superSize) {
    const std::shared_ptr<Texture2D> picture = captureToTexture(superSize);
    if (auto saved = ImageCodec::saveTexture(*picture, path); !saved) return saved;
    log::info("screenshot " + path + " (" + std::to_string(picture->width()) + "x" + std::to_string(picture->height()) +
              ")");
    return {};
}

} // namespace vv
