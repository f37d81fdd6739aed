#pragma once
// An off-screen picture a Camera draws into (Camera::targetTexture), then sampled by materials
// and sprites or read back into a Texture2D (preview pictures). Colour RGBA8 with an optional
// depth buffer. Without GL nothing is drawn: it reads back as the clear colour of the last
// camera that drew into it (transparent black before that).
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace vv {

class Texture2D;

namespace backend {
struct GlRenderTarget;
}

class RenderTexture : public Texture {
public:
    explicit RenderTexture(int width, int height, bool depthBuffer = true);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    static std::shared_ptr<RenderTexture> create(int width, int height, bool depthBuffer = true);

    bool hasDepthBuffer() const { return m_depth; }

    // What was drawn, as a new texture of the same size (rows from the bottom).
    std::shared_ptr<Texture2D> toTexture2D() const;
    // Copies what was drawn into into (resized to fit); false when it cannot be read.
    bool readInto(Texture2D& into) const;

    unsigned nativeHandle() const override;
    // The GL framebuffer to draw into (made on first use); 0 without GL. For the renderer.
    unsigned framebufferHandle() const;

    // Without GL: what a camera "drew" (its clear colour). Set by the renderer.
    void setNullFill(Color color) { m_nullFill = color; }

private:
    bool m_depth;
    Color m_nullFill = Color::clear();
    mutable std::unique_ptr<backend::GlRenderTarget> m_gpu;
};

} // namespace vv
