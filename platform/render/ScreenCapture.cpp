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
    return Texture2D::create(Screen::width(), Screen::height(), backend::nullScreenColor());
}

bool ScreenCapture::captureToFile(const std::string& path, int superSize, std::string* error) {
    const std::shared_ptr<Texture2D> picture = captureToTexture(superSize);
    if (!ImageCodec::saveTexture(*picture, path, error)) return false;
    log::info("screenshot " + path + " (" + std::to_string(picture->width()) + "x" + std::to_string(picture->height()) +
              ")");
    return true;
}

} // namespace vv
