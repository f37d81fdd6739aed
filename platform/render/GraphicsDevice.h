#pragma once
// The window and the OpenGL context, or their absence. Modes:
//   Desktop   an SDL window (resizable, 1280x720 by default) with an OpenGL 3.3 core context
//   Headless  the same drawing off-screen (SDL's offscreen video driver and a frame buffer of
//             the screen's size): real pixels, no window, no display needed
//   Null      no GL at all: drawing is off, every other feature keeps working
// create() falls back from Headless to Null when GL cannot start; a Desktop window that cannot
// be opened gives nullptr after a log line suggesting --headless.
// Every mode pumps SDL's event queue, so events pushed into it (by a script, say) reach the
// listeners the same way real ones do. One device exists at a time (current()).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vv {

enum class GraphicsMode { Desktop, Headless, Null };

class GraphicsDevice {
public:
    // sdlEvent points to an SDL_Event.
    using EventListener = std::function<void(const void* sdlEvent)>;

    // Sizes in pixels; sizes below 1 become 1.
    static std::unique_ptr<GraphicsDevice> create(GraphicsMode mode, int width = 1280, int height = 720);
    // The device that exists, or nullptr.
    static GraphicsDevice* current();

    virtual ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // The mode that runs (Null after a fallback).
    GraphicsMode mode() const { return m_mode; }
    bool hasGl() const { return m_mode != GraphicsMode::Null; }
    // The drawable size in pixels; also what Screen reports.
    int width() const { return m_width; }
    int height() const { return m_height; }
    // "llvmpipe (LLVM 15.0.6), OpenGL 4.5 (Core Profile) Mesa 22.3.6", or "none".
    const std::string& description() const { return m_description; }

    // Reads every pending event and hands each to the listeners in the order added; window
    // size changes update width/height first. False once the window was closed or a quit
    // event arrived (and stays false).
    bool pumpEvents();
    int addEventListener(EventListener listener);
    void removeEventListener(int id);

    // Asks for a new drawable size (the window's, or the off-screen frame's).
    virtual void resize(int width, int height);
    virtual void setTitle(const std::string& /*title*/) {}
    // Shows the drawn frame. The render system does this at the start of the next frame, after
    // end-of-frame routines could still read the picture; call it only when drawing by hand.
    virtual void swap() {}
    // Makes the device's GL context current on this thread (no-op without GL).
    virtual void makeCurrent() {}

    // The SDL_Window* and SDL_GLContext, for the UI's own SDL and OpenGL backends; nullptr in
    // Null mode.
    virtual void* nativeWindow() const { return nullptr; }
    virtual void* nativeGlContext() const { return nullptr; }
    // The GL framebuffer that stands for the screen: 0 on the desktop, an off-screen one when
    // headless.
    virtual unsigned screenFramebuffer() const { return 0; }

protected:
    GraphicsDevice(GraphicsMode mode, int width, int height, std::string description);
    // Records a new drawable size (after the backend changed it) and tells Screen.
    void setDrawableSize(int width, int height);
    // Backends see each event before the listeners do (window resizes).
    virtual void handleEvent(const void* /*sdlEvent*/) {}
    // Whether SDL's event queue could be started.
    void setEventsAvailable(bool available) { m_eventsAvailable = available; }

private:
    struct Listener {
        int id;
        EventListener listener;
    };

    GraphicsMode m_mode;
    int m_width;
    int m_height;
    std::string m_description;
    std::vector<Listener> m_listeners;
    int m_nextListenerId = 1;
    bool m_quit = false;
    bool m_eventsAvailable = false;
};

} // namespace vv
