/*
 * Captures the drawn frame as a texture and, a frame later, puts it on the image as a sprite.
 * ScreenshotReady stays false from the start of a capture until that is done, so readers must wait
 * for it.
 */
#include "ride/LooseScreenshot.h"

#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace velvane::ride {

void LooseScreenshot::TakeScreenshot() { startRoutine(capture()); }

vv::Routine LooseScreenshot::capture() {
    ScreenshotReady = false;
    co_await vv::endOfFrame();
    curTexture = vv::ScreenCapture::captureToTexture();
    co_await vv::nextFrame();
    co_await vv::endOfFrame();
    if (img) {
        img->sprite = vv::Sprite::create(
            curTexture, vv::Rect{0, 0, static_cast<float>(curTexture->width()), static_cast<float>(curTexture->height())},
            vv::Vector2{0, 0});
        img->preserveAspect = true;
    }
    ScreenshotReady = true;
}

} // namespace velvane::ride
