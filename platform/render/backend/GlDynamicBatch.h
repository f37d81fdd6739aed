#pragma once
// Geometry built on the CPU every frame (sprites, lines, particles), gathered into one
// streamed buffer and drawn in as few calls as the textures and blend modes allow.
#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/backend/GlResources.h"

namespace vv::backend {

struct BatchVertex {
    float x, y, z;
    float u, v;
    std::uint8_t r, g, b, a;
};

// Sets GL's blend function for a material's blend mode.
void applyBlend(BlendMode blend);

class GlDynamicBatch {
public:
    // Draws what was gathered when the texture or blend changes; the caller has the batch
    // program bound with its view.
    void use(unsigned texture, BlendMode blend);
    // Index of the next vertex added.
    std::uint32_t base() const { return static_cast<std::uint32_t>(m_vertices.size()); }
    void add(const BatchVertex& v) { m_vertices.push_back(v); }
    void addIndex(std::uint32_t i) { m_indices.push_back(i); }
    // Four corners in order around the quad.
    void addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
    // Draws what was gathered; returns the number of draw calls made (0 or 1).
    int flush();

private:
    GlVertexBuffers m_buffers;
    std::vector<BatchVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    unsigned m_texture = 0;
    BlendMode m_blend = BlendMode::Alpha;
};

} // namespace vv::backend
