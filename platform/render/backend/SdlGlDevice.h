#pragma once
// The SDL + OpenGL device behind GraphicsDevice's Desktop and Headless modes.
#include <memory>
#include <string>

#include "platform/render/GraphicsDevice.h"

namespace vv::backend {

// Opens the window (Desktop) or an off-screen context with a frame buffer of this size
// (Headless); nullptr with the reason in error when either cannot start.
std::unique_ptr<GraphicsDevice> createSdlGlDevice(GraphicsMode mode, int width, int height, std::string& error);

} // namespace vv::backend
