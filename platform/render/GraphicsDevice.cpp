/*
 * Opens the graphics device, tracks the current one and keeps its drawable size and event
 * listeners. create() picks a backend, and the base constructor registers the device and passes
 * its size to Screen. Later changes through setDrawableSize update both again, so the two agree.
 */
#include "platform/render/GraphicsDevice.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/backend/SdlEvents.h"
#include "platform/render/backend/SdlGlDevice.h"

namespace vv {
namespace {

// One per thread: current() on another thread gives nullptr, and the check in create() sees only
// the calling thread's device.
thread_local GraphicsDevice* g_current = nullptr;

std::unique_ptr<GraphicsDevice> makeNull(int width, int height) {
    auto device = backend::createNullDevice(width, height);
    log::info("no graphics device: drawing is off");
    return device;
}

} // namespace

std::unique_ptr<GraphicsDevice> GraphicsDevice::create(GraphicsMode mode, int width, int height) {
    assert(!g_current && "one graphics device at a time");
    width = std::max(1, width);
    height = std::max(1, height);
    if (mode == GraphicsMode::Null) return makeNull(width, height);

    std::string error;
    if (auto device = backend::createSdlGlDevice(mode, width, height, error)) {
        log::info("graphics: " + device->description() + ", " + std::to_string(device->width()) + "x" +
                  std::to_string(device->height()) + (mode == GraphicsMode::Headless ? " off-screen" : ""));
        return device;
    }
    if (mode == GraphicsMode::Desktop) {
        log::error("cannot open a window: " + error);
        return nullptr;
    }
    // Only Headless gets this far, as the other modes have returned above.
    log::warning("off-screen drawing is not available: " + error);
    return makeNull(width, height);
}

GraphicsDevice* GraphicsDevice::current() { return g_current; }

GraphicsDevice::GraphicsDevice(GraphicsMode mode, int width, int height, std::string description)
    : m_mode(mode), m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_description(std::move(description)) {
    g_current = this;
    Screen::setSize(m_width, m_height);
}

GraphicsDevice::~GraphicsDevice() {
    // Clears the pointer only if it is still this device's, so a newer device stays current.
    if (g_current == this) g_current = nullptr;
}

void GraphicsDevice::setDrawableSize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    Screen::setSize(m_width, m_height);
}

// The base has no window to ask, so the size takes effect at once.
void GraphicsDevice::resize(int width, int height) { setDrawableSize(width, height); }

int GraphicsDevice::addEventListener(EventListener listener) {
    // Ids count up and are not reused after a removal, so an old id cannot remove a later
    // listener.
    const int id = m_nextListenerId++;
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void GraphicsDevice::removeEventListener(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

} // namespace vv
