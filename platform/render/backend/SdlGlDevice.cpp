/*
 * Opens an SDL window with an OpenGL 3.3 core context and hands both to a device that owns them
 * from then on. Creation goes from video driver to attributes, window, context and version check,
 * and a step that fails undoes the earlier ones and leaves its reason in error. A Desktop device
 * draws to the window and swaps it. A Headless one draws into its own render target, and the class
 * tells the two apart by whether m_screen is set.
 */
#include "platform/render/backend/SdlGlDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/render/backend/GlResources.h"

namespace vv::backend {
namespace {

// In epoxy's form, major times ten plus minor: 3.3 is 33.
constexpr int kMinGlVersion = 33;

// Needs a current context; glGetString gives null without one, which becomes "?".
std::string glDescription() {
    auto text = [](GLenum what) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

class SdlGlDevice final : public GraphicsDevice {
public:
    // The context must already be current, because glDescription() queries it in the initialiser
    // list. Events count as available at once, since SDL's video subsystem brings its event queue
    // with it.
    SdlGlDevice(GraphicsMode mode, SDL_Window* window, SDL_GLContext context, int width, int height)
        : GraphicsDevice(mode, width, height, glDescription()), m_window(window), m_context(context) {
        setEventsAvailable(true);
        contextStarted();
    }

    ~SdlGlDevice() override {
        // The order matters: GL objects can be deleted only while their context is current, so
        // m_screen goes here by hand. Left to the member's own destructor it would go after this
        // body, when the context no longer exists.
        SDL_GL_MakeCurrent(m_window, m_context);
        m_screen.reset();
        contextEnded();
        SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Headless: the screen is a frame buffer of our own, so its size is ours to choose.
    bool makeScreen(std::string& error) {
        m_screen = std::make_unique<GlRenderTarget>();
        return prepareRenderTarget(*m_screen, width(), height(), true, &error);
    }

    void resize(int w, int h) override {
        w = w < 1 ? 1 : w;
        h = h < 1 ? 1 : h;
        SDL_SetWindowSize(m_window, w, h);
        if (m_screen) {
            prepareRenderTarget(*m_screen, w, h, true);
            setDrawableSize(w, h);
        } else {
            // The drawable can be larger than the window on a high-DPI display: 800x600 at scale 2
            // gives 1600x1200 pixels, so SDL is asked instead of trusting w and h.
            refreshDrawableSize();
        }
    }

    void setTitle(const std::string& title) override { SDL_SetWindowTitle(m_window, title.c_str()); }
    void swap() override {
        if (!m_screen) SDL_GL_SwapWindow(m_window);
    }
    void makeCurrent() override { SDL_GL_MakeCurrent(m_window, m_context); }
    void* nativeWindow() const override { return m_window; }
    void* nativeGlContext() const override { return m_context; }
    // 0 is OpenGL's name for the window's own frame buffer.
    unsigned screenFramebuffer() const override { return m_screen ? m_screen->framebuffer.id : 0; }

protected:
    void handleEvent(const void* sdlEvent) override {
        const auto& event = *static_cast<const SDL_Event*>(sdlEvent);
        // pumpEvents calls this before the listeners, so they already see the new size. Headless
        // skips it, as its screen does not follow the window.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m_screen)
            refreshDrawableSize();
    }

private:
    void refreshDrawableSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(m_window, &w, &h);
        setDrawableSize(w, h);
    }

    SDL_Window* m_window;
    SDL_GLContext m_context;
    std::unique_ptr<GlRenderTarget> m_screen; // headless only
};

// SDL reads these when it creates the window and context, so they must be set before both.
void setContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

} // namespace

std::unique_ptr<GraphicsDevice> createSdlGlDevice(GraphicsMode mode, int width, int height, std::string& error) {
    const bool headless = mode == GraphicsMode::Headless;
    // The off-screen driver draws through EGL with no display; it must win over the
    // environment's choice, or a set DISPLAY would send it to X.
    if (headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video start failed: ") + SDL_GetError();
        if (headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return nullptr;
    }
    // The driver is chosen by now; dropping the override keeps it from steering a later video
    // start in this process.
    if (headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Without a display SDL falls back to drivers that show nothing; that is no window.
    if (!headless && (driver == "offscreen" || driver == "dummy")) {
        error = "no display to open it on (SDL found only its " + driver + " video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    setContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!headless) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow("Velvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          headless ? 16 : width, headless ? 16 : height, flags);
    if (!window) {
        error = std::string("window failed: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("OpenGL 3.3 core context failed: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // Asks the current context, hence after SDL_GL_MakeCurrent. A 3.2 context reports 32 and is
    // refused.
    if (epoxy_gl_version() < kMinGlVersion) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " is older than 3.3";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(headless ? 0 : 1);

    int drawW = width, drawH = height;
    if (!headless) SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    // The device owns window, context and video subsystem from here, so the early return below
    // needs no cleanup of its own: the destructor does it.
    auto device = std::make_unique<SdlGlDevice>(mode, window, context, drawW, drawH);
    if (headless) {
        SDL_SetWindowSize(window, width, height);
        if (!device->makeScreen(error)) return nullptr;
    }
    return device;
}

} // namespace vv::backend
