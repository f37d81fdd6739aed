#pragma once
// Draws the frame in the engine's render phase: every enabled camera (those drawing into a
// target texture first, then the screen ones, each group by depth), then the overlays in
// overlayOrder. The picture stays readable (captures, Texture2D::readPixels) through the
// end-of-frame routines and between frames; it is shown when the next frame begins.
// Without GL nothing is drawn, overlays are still called, and captures give a picture of the
// main camera's clear colour. One render system at a time (current()).
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderStats.h"

namespace vv {

class Engine;
class GraphicsDevice;
class RenderOverlay;
class Texture2D;

namespace backend {
class GlSceneRenderer;
struct GlRenderTarget;
} // namespace backend

class RenderSystem : public EngineSystem {
public:
    // Adds itself to the engine's systems; destroy it before the engine and the device.
    RenderSystem(Engine& engine, GraphicsDevice& device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* current();
    GraphicsDevice& device() const { return m_device; }

    // An overlay stays until removed (remove it before it dies).
    void addOverlay(RenderOverlay& overlay);
    void removeOverlay(RenderOverlay& overlay);

    using CaptureCallback = std::function<void(const Texture2D& picture)>;
    // Hands the next drawn frame to callback at the end of its render, before the end-of-frame
    // routines run. superSize 2..8 draws that frame at that multiple of the screen size (the
    // screen shows it scaled down); requests in one frame share the largest size asked.
    void requestCapture(CaptureCallback callback, int superSize = 1);
    // The picture now: superSize 1 is the frame as last drawn (one is drawn first if none was);
    // larger sizes draw the scene again off-screen at that multiple. Never null.
    std::shared_ptr<Texture2D> capture(int superSize = 1);
    // On demand, a frame is drawn only when a capture wants it: for runs nobody watches
    // (headless), where drawing would cost far more than the game itself.
    void setDrawOnDemand(bool onDemand) { m_drawOnDemand = onDemand; }

    // Draws the frame now (what the render phase does).
    void drawFrame();
    // Draws the frame now unless one is drawn or being drawn (with GL only): on demand the
    // render phase skips frames, so a read of the screen would show an older one.
    void drawIfNotDrawn();
    // Shows the drawn frame unless it was shown; the next frame's start does it too.
    void present();

    const RenderStats& lastFrameStats() const { return m_stats; }

    void beforeFrame(Engine& engine) override;
    void render(Engine& engine) override;

private:
    struct PendingCapture {
        CaptureCallback callback;
        int superSize;
    };

    // Cameras and overlays into a framebuffer of this size (the screen's or a multiple).
    void drawInto(unsigned framebuffer, int width, int height);
    void callOverlays(unsigned framebuffer, int width, int height);
    std::shared_ptr<Texture2D> nullPicture(int superSize);
    std::shared_ptr<Texture2D> readPicture(unsigned framebuffer, int width, int height);
    // The off-screen frame at this size; 0 when it cannot be made.
    unsigned superFrame(int width, int height);

    Engine& m_engine;
    GraphicsDevice& m_device;
    std::unique_ptr<backend::GlSceneRenderer> m_renderer;
    std::unique_ptr<backend::GlRenderTarget> m_super;
    std::vector<RenderOverlay*> m_overlays;
    std::vector<PendingCapture> m_captures;
    RenderStats m_stats;
    bool m_framePending = false;
    bool m_frameDrawn = false;
    bool m_drawing = false;
    bool m_drawOnDemand = false;
    bool m_nullCaptureLogged = false;
};

} // namespace vv
