#include "platform/render/backend/SdlEvents.h"

#include <SDL.h>

namespace vv {
namespace {

// No GL: keeps the size, the event queue and the listeners so everything else runs.
class NullDevice final : public GraphicsDevice {
public:
    NullDevice(int width, int height) : GraphicsDevice(GraphicsMode::Null, width, height, "none") {
        m_events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        setEventsAvailable(m_events);
    }
    ~NullDevice() override {
        if (m_events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    void resize(int width, int height) override { setDrawableSize(width, height); }

private:
    bool m_events = false;
};

} // namespace

bool GraphicsDevice::pumpEvents() {
    if (!m_eventsAvailable) return !m_quit;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleEvent(&event);
        if (event.type == SDL_QUIT) m_quit = true;
        // A listener may add or remove listeners; call a copy.
        const std::vector<Listener> listeners = m_listeners;
        for (const Listener& l : listeners) l.listener(&event);
    }
    return !m_quit;
}

std::unique_ptr<GraphicsDevice> backend::createNullDevice(int width, int height) {
    return std::make_unique<NullDevice>(width, height);
}

} // namespace vv
