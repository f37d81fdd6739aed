#pragma once
// The loss screenshot: the frame as it was when the ride was lost, shown on the loss popup.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class Image;
class Texture2D;
} // namespace vv

namespace velvane::ride {

class LooseScreenshot : public vv::Behaviour<LooseScreenshot> {
public:
    vv::Ref<vv::Image> img;
    std::shared_ptr<vv::Texture2D> curTexture;
    bool ScreenshotReady = false;

    void TakeScreenshot();

private:
    vv::Routine capture();
};

} // namespace velvane::ride
