#pragma once
// Pictures of the screen as drawn: the 3D picture and the overlays, read before the frame is
// shown. superSize 2..8 draws the scene again off-screen at that multiple of the screen size.
// Call from an end-of-frame routine or between frames for the frame just drawn; without GL the
// picture is the main camera's clear colour (said once in the log).
#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace vv {

class Texture2D;

class ScreenCapture {
public:
    // Never null: without a render system, a screen-sized picture of the clear colour.
    static std::shared_ptr<Texture2D> captureToTexture(int superSize = 1);
    // PNG, or JPEG for .jpg/.jpeg; missing folders are made. Fails, with a log line naming the
    // file, when it cannot be written.
    static Result<void> captureToFile(const std::string& path, int superSize = 1);
};

} // namespace vv
