#pragma once
// SDL's event queue behind GraphicsDevice::pumpEvents (every mode reads it), and the device
// of Null mode, which starts only that queue.
#include <memory>

#include "platform/render/GraphicsDevice.h"

namespace vv::backend {

std::unique_ptr<GraphicsDevice> createNullDevice(int width, int height);

} // namespace vv::backend
