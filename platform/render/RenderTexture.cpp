/*
 * Keeps an off-screen colour target whose GL objects are made on demand. Asking for the
 * framebuffer builds them, or rebuilds them when their size differs from the texture's; the
 * sampling handle and the read-back both go through that step first. Without a GL context the
 * handles are 0 and a read-back is a flat fill of one stored colour.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/render/backend/GlResources.h"

namespace vv {

RenderTexture::RenderTexture(int width, int height, bool depthBuffer) : Texture(width, height), m_depth(depthBuffer) {}

RenderTexture::~RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, bool depthBuffer) {
    return std::make_shared<RenderTexture>(width, height, depthBuffer);
}

unsigned RenderTexture::framebufferHandle() const {
    if (!backend::contextAlive()) return 0;
    if (!m_gpu) m_gpu = std::make_unique<backend::GlRenderTarget>();
    if (!m_gpu->framebuffer.live() || m_gpu->width != width() || m_gpu->height != height()) {
        std::string error;
        if (!backend::prepareRenderTarget(*m_gpu, width(), height(), m_depth, &error)) {
            log::error("render texture \"" + name + "\" cannot be made: " + error);
            return 0;
        }
    }
    return m_gpu->framebuffer.id;
}

unsigned RenderTexture::nativeHandle() const {
    // Runs first because it creates m_gpu, which the lines below dereference.
    if (framebufferHandle() == 0) return 0;
    backend::applySampling(m_gpu->color, filterMode, wrapMode, false);
    return m_gpu->color.name.id;
}

bool RenderTexture::readInto(Texture2D& into) const {
    // Matching the size first gives the pixel count that setPixels32 demands. A resize also clears
    // the old pixels, even when the read then fails.
    if (into.width() != width() || into.height() != height()) into.reinitialize(width(), height());
    if (!backend::contextAlive()) {
        into.fill(toColor32(m_nullFill));
        return true;
    }
    const unsigned framebuffer = framebufferHandle();
    if (framebuffer == 0) return false;
    std::vector<Color32> pixels(static_cast<size_t>(width()) * height());
    if (!backend::readFramebuffer(framebuffer, 0, 0, width(), height(), pixels.data())) return false;
    return into.setPixels32(std::move(pixels));
}

std::shared_ptr<Texture2D> RenderTexture::toTexture2D() const {
    auto texture = std::make_shared<Texture2D>(width(), height());
    texture->name = name;
    // A failed read leaves the new texture transparent black; it is still returned, never null.
    readInto(*texture);
    texture->apply();
    return texture;
}

} // namespace vv
