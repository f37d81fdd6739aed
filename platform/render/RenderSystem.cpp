/*
 * Runs the drawing of each engine frame: scene, particles, overlays, then captures. render() draws
 * into the device's framebuffer, and beforeFrame() swaps that picture to the window at the start
 * of the next frame, so it can still be read back in between. In draw-on-demand mode, render()
 * skips the drawing until a capture or drawIfNotDrawn() asks for it. Without a working renderer,
 * overlays and capture callbacks still run, with plain pictures.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/RenderOverlay.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/render/backend/GlFrameTarget.h"
#include "platform/render/backend/GlResources.h"
#include "platform/render/backend/GlSceneRenderer.h"
#include "platform/render/particles/ParticleSystem.h"

namespace vv {
namespace {

// One per thread, so engines on different threads can each have a render system.
thread_local RenderSystem* g_current = nullptr;
constexpr int kMaxSuperSize = 8;

} // namespace

RenderSystem::RenderSystem(Engine& engine, GraphicsDevice& device) : m_engine(engine), m_device(device) {
    assert(!g_current && "one render system at a time");
    g_current = this;
    engine.addSystem(*this);
    // Without GL m_renderer stays null, as it does after a failed init. Later code tests
    // m_renderer, not the device, to decide whether it can draw.
    if (!device.hasGl()) return;
    device.makeCurrent();
    m_renderer = std::make_unique<backend::GlSceneRenderer>();
    std::string error;
    if (!m_renderer->init(error)) {
        log::error("drawing is off: the renderer's shaders did not build: " + error);
        m_renderer.reset();
    }
}

RenderSystem::~RenderSystem() {
    // Leaves the engine first, so no frame call arrives during teardown. The engine and device are
    // held by reference and must outlive this object.
    m_engine.removeSystem(*this);
    // GL objects can only be deleted with their context current, so the renderer and the large
    // target are released here explicitly.
    if (m_device.hasGl()) m_device.makeCurrent();
    m_renderer.reset();
    m_super.reset();
    if (g_current == this) g_current = nullptr;
}

RenderSystem* RenderSystem::current() { return g_current; }

void RenderSystem::addOverlay(RenderOverlay& overlay) {
    if (std::find(m_overlays.begin(), m_overlays.end(), &overlay) == m_overlays.end()) m_overlays.push_back(&overlay);
}

void RenderSystem::removeOverlay(RenderOverlay& overlay) { std::erase(m_overlays, &overlay); }

void RenderSystem::requestCapture(CaptureCallback callback, int superSize) {
    m_captures.push_back({std::move(callback), std::clamp(superSize, 1, kMaxSuperSize)});
}

void RenderSystem::beforeFrame(Engine&) { present(); }

void RenderSystem::render(Engine&) {
    if (m_drawOnDemand && m_captures.empty()) {
        // Marks this frame as undrawn, so that a later capture or drawIfNotDrawn() draws it.
        m_frameDrawn = false;
        return;
    }
    drawFrame();
}

void RenderSystem::present() {
    // Swaps once per drawn frame; after a skipped frame the window keeps its last picture.
    if (!m_framePending) return;
    m_framePending = false;
    m_device.swap();
}

void RenderSystem::callOverlays(unsigned framebuffer, int width, int height) {
    // Works on a copy, because overlays may add or remove others while drawing; one added now
    // waits for the next call. The stable sort keeps equal orders in the order they were added.
    std::vector<RenderOverlay*> overlays = m_overlays;
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const RenderOverlay* a, const RenderOverlay* b) { return a->overlayOrder() < b->overlayOrder(); });
    for (RenderOverlay* overlay : overlays) {
        // An overlay may remove another one while drawing.
        if (std::find(m_overlays.begin(), m_overlays.end(), overlay) == m_overlays.end()) continue;
        // Bound anew for each overlay, since the one before may have left other GL state behind.
        if (m_renderer) m_renderer->bindForOverlays({framebuffer, width, height});
        overlay->drawOverlay(width, height);
    }
    if (m_renderer) m_renderer->bindForOverlays({framebuffer, width, height});
}

void RenderSystem::drawInto(unsigned framebuffer, int width, int height) {
    std::vector<ParticleSystem*> particles;
    // Keeps only the active systems of this engine, as the list is not limited to it.
    for (ParticleSystem* p : ParticleSystem::enabledSystems())
        if (p->isActiveAndEnabled() && &p->engine() == &m_engine) particles.push_back(p);
    m_stats = {};
    m_renderer->drawFrame({framebuffer, width, height}, particles, m_stats);
    callOverlays(framebuffer, width, height);
}

// Returns the off-screen framebuffer for large captures, or 0 when it cannot be made; callers then
// fall back to the normal size. The target is kept and rebuilt only when the size changes.
unsigned RenderSystem::superFrame(int width, int height) {
    if (!m_super) m_super = std::make_unique<backend::GlRenderTarget>();
    if (m_super->framebuffer.live() && m_super->width == width && m_super->height == height)
        return m_super->framebuffer.id;
    std::string error;
    if (!backend::prepareRenderTarget(*m_super, width, height, true, &error)) {
        log::error("a " + std::to_string(width) + "x" + std::to_string(height) + " capture cannot be drawn: " + error);
        return 0;
    }
    return m_super->framebuffer.id;
}

std::shared_ptr<Texture2D> RenderSystem::nullPicture(int superSize) {
    if (!m_nullCaptureLogged) {
        log::info("no graphics device: captures show only the clear colour");
        m_nullCaptureLogged = true;
    }
    return Texture2D::create(Screen::width() * superSize, Screen::height() * superSize, backend::nullScreenColor());
}

std::shared_ptr<Texture2D> RenderSystem::readPicture(unsigned framebuffer, int width, int height) {
    auto picture = std::make_shared<Texture2D>(width, height);
    std::vector<Color32> pixels(static_cast<size_t>(picture->width()) * picture->height());
    if (backend::readFramebuffer(framebuffer, 0, 0, picture->width(), picture->height(), pixels.data())) {
        // Blending leaves arbitrary alpha in the framebuffer, so the picture is made opaque.
        for (Color32& c : pixels) c.a = 255;
        picture->setPixels32(std::move(pixels));
    } else {
        log::error("the screen could not be read; the capture is blank");
    }
    picture->apply();
    return picture;
}

void RenderSystem::drawIfNotDrawn() {
    // The m_drawing test stops a call made from an overlay or capture callback from starting a
    // second draw inside the first.
    if (m_renderer && !m_frameDrawn && !m_drawing) drawFrame();
}

void RenderSystem::drawFrame() {
    m_drawing = true;
    // Clears the flag on every way out, including the early return below and an exception.
    struct Done {
        bool& drawing;
        ~Done() { drawing = false; }
    } done{m_drawing};
    std::vector<PendingCapture> captures;
    // Takes the requests out before drawing, so one made by an overlay or callback goes into the
    // emptied list and waits for the next drawn frame.
    captures.swap(m_captures);
    int superSize = 1;
    // The frame is drawn once, at the largest size asked for: requests of 1, 2 and 4 on an 800x600
    // screen draw it at 3200x2400.
    for (const PendingCapture& c : captures) superSize = std::max(superSize, c.superSize);

    // Nothing is drawn here, so m_framePending stays unset and no swap follows.
    if (!m_renderer) {
        m_stats = {};
        // Render textures read back as what their cameras would have cleared them to.
        for (const Camera* camera : Camera::allCameras())
            if (camera->targetTexture &&
                (camera->clearFlags == CameraClear::SolidColor || camera->clearFlags == CameraClear::Skybox))
                camera->targetTexture->setNullFill(camera->backgroundColor);
        callOverlays(0, Screen::width(), Screen::height());
        for (const PendingCapture& c : captures) c.callback(*nullPicture(c.superSize));
        m_frameDrawn = true;
        return;
    }

    m_device.makeCurrent();
    const unsigned screen = m_device.screenFramebuffer();
    const int w = m_device.width(), h = m_device.height();
    std::shared_ptr<Texture2D> large;
    const unsigned big = superSize > 1 ? superFrame(w * superSize, h * superSize) : 0;
    if (big) {
        drawInto(big, w * superSize, h * superSize);
        large = readPicture(big, w * superSize, h * superSize);
        // Scales the large picture down to the screen, so the window shows this frame too and size
        // 1 captures can be read from there.
        backend::blitColor(big, w * superSize, h * superSize, screen, w, h);
    } else {
        drawInto(screen, w, h);
    }
    m_framePending = true;
    m_frameDrawn = true;

    std::shared_ptr<Texture2D> normal;
    for (const PendingCapture& c : captures) {
        if (c.superSize > 1 && large) {
            c.callback(*large);
            continue;
        }
        // Read on first need and then shared by the remaining callbacks, because reading back from
        // the GPU is slow.
        if (!normal) normal = readPicture(screen, w, h);
        c.callback(*normal);
    }
}

// Returns the picture at once instead of through a callback. Size 1 reuses the frame if it is
// already drawn; larger sizes draw the scene and overlays again off screen, which also replaces
// the stats.
std::shared_ptr<Texture2D> RenderSystem::capture(int superSize) {
    superSize = std::clamp(superSize, 1, kMaxSuperSize);
    if (!m_renderer) return nullPicture(superSize);
    m_device.makeCurrent();
    const int w = m_device.width(), h = m_device.height();
    if (superSize == 1) {
        if (!m_frameDrawn) drawFrame();
        return readPicture(m_device.screenFramebuffer(), w, h);
    }
    const unsigned big = superFrame(w * superSize, h * superSize);
    if (!big) return readPicture(m_device.screenFramebuffer(), w, h);
    drawInto(big, w * superSize, h * superSize);
    return readPicture(big, w * superSize, h * superSize);
}

} // namespace vv
