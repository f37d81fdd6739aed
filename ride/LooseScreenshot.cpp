#include "ride/LooseScreenshot.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace velvane::ride {

void LooseScreenshot::TakeScreenshot() { startRoutine(capture()); }

vv::Routine LooseScreenshot::capture() {
    ScreenshotReady = false;
    co_await vv::endOfFrame();
    if (vv::RenderSystem* renderer = vv::RenderSystem::current()) curTexture = renderer->capture();
    co_await vv::nextFrame();
    co_await vv::endOfFrame();
    if (img && curTexture) {
        img->sprite = vv::Sprite::create(
            curTexture, vv::Rect{0, 0, static_cast<float>(curTexture->width()), static_cast<float>(curTexture->height())},
            vv::Vector2{0, 0});
        img->preserveAspect = true;
    }
    ScreenshotReady = true;
}

} // namespace velvane::ride
