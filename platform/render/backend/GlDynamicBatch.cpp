/*
 * Gathers triangles that share one texture and blend mode and draws them in a single call. Choose
 * the state with use() before adding geometry; a change of state draws what is waiting. The last
 * batch needs a flush() of its own, or it stays queued. The GL buffers are kept between flushes
 * while the memory lists are emptied.
 */
#include "platform/render/backend/GlDynamicBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace vv::backend {

// Alpha has its own factors. Additive leaves the target's alpha as it was; the other mode
// accumulates coverage, so 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void applyBlend(BlendMode blend) {
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlDynamicBatch::use(unsigned texture, BlendMode blend) {
    if (texture == m_texture && blend == m_blend) return;
    // Must run before the members change, or the queued triangles would be drawn with the new
    // texture and blend.
    flush();
    m_texture = texture;
    m_blend = blend;
}

void GlDynamicBatch::addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
    // Taken before the corners are pushed. With i = 4 the triangles are 4, 5, 6 and 4, 6, 7, so
    // the corners must go round the quad in order.
    const std::uint32_t i = base();
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_vertices.push_back(d);
    m_indices.insert(m_indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// Returns the number of draw calls made, 0 or 1, so callers can add it to a count.
int GlDynamicBatch::flush() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return 0;
    }
    prepareVertexBuffers(m_buffers, sizeof(BatchVertex),
                         {{0, 3, false, offsetof(BatchVertex, x)},
                          {2, 2, false, offsetof(BatchVertex, u)},
                          {3, 4, true, offsetof(BatchVertex, r)}});
    applyBlend(m_blend);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The index buffer binding is part of the vertex array, so this also selects the target of the
    // index upload below. GL_ARRAY_BUFFER is not part of it and is bound separately.
    glBindVertexArray(m_buffers.array.id);
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers.vertices.id);
    // Orphan and refill: the previous contents may still be in use by the GPU.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(BatchVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(std::uint32_t)),
                 m_indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, nullptr);
    // Unbinding keeps later index buffer binds from altering this vertex array.
    glBindVertexArray(0);
    m_vertices.clear();
    m_indices.clear();
    return 1;
}

} // namespace vv::backend
