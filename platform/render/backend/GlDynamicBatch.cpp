#include "platform/render/backend/GlDynamicBatch.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace vv::backend {

void applyBlend(BlendMode blend) {
    if (blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GlDynamicBatch::~GlDynamicBatch() {
    if (m_vertexArray.live()) glDeleteVertexArrays(1, &m_vertexArray.id);
    if (m_vertexBuffer.live()) glDeleteBuffers(1, &m_vertexBuffer.id);
    if (m_indexBuffer.live()) glDeleteBuffers(1, &m_indexBuffer.id);
}

void GlDynamicBatch::prepare() {
    if (m_vertexArray.live()) return;
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    m_vertexArray = nameInThisContext(vao);
    m_vertexBuffer = nameInThisContext(buffers[0]);
    m_indexBuffer = nameInThisContext(buffers[1]);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, r)));
    glBindVertexArray(0);
}

void GlDynamicBatch::use(unsigned texture, BlendMode blend) {
    if (texture == m_texture && blend == m_blend) return;
    flush();
    m_texture = texture;
    m_blend = blend;
}

void GlDynamicBatch::addQuad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
    const std::uint32_t i = base();
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_vertices.push_back(d);
    m_indices.insert(m_indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

int GlDynamicBatch::flush() {
    if (m_indices.empty()) {
        m_vertices.clear();
        return 0;
    }
    prepare();
    applyBlend(m_blend);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBindVertexArray(m_vertexArray.id);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer.id);
    // Orphan and refill: the previous contents may still be in use by the GPU.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(BatchVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(std::uint32_t)),
                 m_indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    m_vertices.clear();
    m_indices.clear();
    return 1;
}

} // namespace vv::backend
