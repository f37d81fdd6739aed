/*
 * Keeps GL objects in step with textures, render targets and meshes, and tracks whether a GL
 * context is alive. Names are tagged with the context generation that made them; once that
 * generation has passed they count as absent, so the prepare functions make new ones and the
 * destructors leave GL alone. Version numbers drive the uploads: prepareTexture and prepareMesh
 * send data only when the caller's version differs from the one stored beside the GL object.
 * contextStarted has to run before textures, targets or meshes can be prepared.
 */
#include "platform/render/backend/GlResources.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/Mesh.h"

namespace vv::backend {
namespace {

// Goes up both when a context starts and when it ends. Names made in the first context carry 1,
// the second context runs as 3, so the old names can't match again.
unsigned g_generation = 0;
bool g_alive = false;

// Only minification may use a mipmap filter; GL accepts just nearest or linear for magnification.
GLint glFilter(FilterMode filter, bool minify, bool mipmaps) {
    switch (filter) {
    case FilterMode::Point: return minify && mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    case FilterMode::Bilinear: return minify && mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    case FilterMode::Trilinear: return minify && mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    return GL_LINEAR;
}

void setSampling(GLuint texture, FilterMode filter, TextureWrapMode wrap, bool mipmaps) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter, true, mipmaps));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter, false, mipmaps));
    const GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

// One interleaved vertex as the mesh shader reads it.
struct MeshVertex {
    // prepareMesh hands these fields to GL by offsetof and sends colours as floats, so a changed
    // component count or type here must be matched in its attribute list.
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

} // namespace

void contextStarted() {
    ++g_generation;
    g_alive = true;
}

void contextEnded() {
    ++g_generation;
    g_alive = false;
}

bool contextAlive() { return g_alive; }

GlName nameInThisContext(unsigned id) { return {id, g_generation}; }

// The id alone proves nothing, since a new context may hand out the same number for another
// object. Zero is GL's "no object".
bool GlName::live() const { return id != 0 && g_alive && generation == g_generation; }

// ---------------------------------------------------------------- textures

GlTexture::~GlTexture() {
    if (name.live()) glDeleteTextures(1, &name.id);
}

unsigned prepareTexture(GlTexture& gpu, std::uint64_t version, int width, int height, const Color32* pixels,
                        bool mipmaps, FilterMode filter, TextureWrapMode wrap) {
    if (!g_alive) return 0;
    if (!gpu.name.live()) {
        GLuint id = 0;
        glGenTextures(1, &id);
        gpu.name = nameInThisContext(id);
        // Version 0 means nothing is uploaded yet, which forces the upload below. Callers must
        // therefore count their own versions from 1, or a new texture would get no storage.
        gpu.version = 0;
        gpu.sampled = false;
    }
    if (gpu.version != version) {
        glBindTexture(GL_TEXTURE_2D, gpu.name.id);
        // Rows are packed tightly. An alignment of 8 left set elsewhere would make GL skip 4 bytes
        // after each row of an odd width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is reused when the size is the same. The version test matters after a context
        // change: width and height still describe the lost texture, while the new name has no
        // storage to write into.
        if (gpu.width == width && gpu.height == height && gpu.version != 0)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        gpu.version = version;
        gpu.width = width;
        gpu.height = height;
    }
    applySampling(gpu, filter, wrap, mipmaps);
    return gpu.name.id;
}

void applySampling(GlTexture& gpu, FilterMode filter, TextureWrapMode wrap, bool mipmaps) {
    if (!gpu.name.live()) return;
    if (gpu.sampled && gpu.filter == filter && gpu.wrap == wrap) return;
    setSampling(gpu.name.id, filter, wrap, mipmaps);
    gpu.filter = filter;
    gpu.wrap = wrap;
    gpu.sampled = true;
}

// ---------------------------------------------------------------- render targets

GlRenderTarget::~GlRenderTarget() {
    if (framebuffer.live()) glDeleteFramebuffers(1, &framebuffer.id);
    if (depth.live()) glDeleteRenderbuffers(1, &depth.id);
}

bool prepareRenderTarget(GlRenderTarget& target, int width, int height, bool depth, std::string* error) {
    if (!g_alive) {
        if (error) *error = "no GL context";
        return false;
    }
    if (!target.framebuffer.live()) {
        GLuint id = 0;
        glGenFramebuffers(1, &id);
        target.framebuffer = nameInThisContext(id);
    }
    if (!target.color.name.live()) {
        GLuint id = 0;
        glGenTextures(1, &id);
        target.color.name = nameInThisContext(id);
        // A fresh texture starts with GL's default minifying filter, which expects mipmaps; this
        // makes applySampling set the parameters again instead of trusting the remembered ones.
        target.color.sampled = false;
    }
    glBindTexture(GL_TEXTURE_2D, target.color.name.id);
    // The null pointer only reserves storage; the contents are undefined until something is drawn
    // or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    target.color.width = width;
    target.color.height = height;
    target.color.version = 1;
    applySampling(target.color, FilterMode::Bilinear, TextureWrapMode::Clamp, false);

    // The caller's binding is put back before the status is judged, so a target can be prepared in
    // the middle of other drawing, on failure too.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color.name.id, 0);
    if (depth) {
        if (!target.depth.live()) {
            GLuint id = 0;
            glGenRenderbuffers(1, &id);
            target.depth = nameInThisContext(id);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth.id);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth.id);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    target.width = width;
    target.height = height;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "framebuffer incomplete (status " + std::to_string(status) + ")";
        // A size of zero marks the target as unusable, while its GL names stay for the next
        // attempt.
        target.width = target.height = 0;
        return false;
    }
    return true;
}

bool readFramebuffer(unsigned framebuffer, int x, int y, int width, int height, Color32* out) {
    if (!g_alive) return false;
    // Drops errors left by earlier calls, so the check at the end speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Framebuffer 0 is the window's own and has no colour attachments; the picture being drawn is
    // in its back buffer.
    if (framebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR;
}

// ---------------------------------------------------------------- meshes

GlVertexBuffers::~GlVertexBuffers() {
    if (array.live()) glDeleteVertexArrays(1, &array.id);
    if (vertices.live()) glDeleteBuffers(1, &vertices.id);
    if (indices.live()) glDeleteBuffers(1, &indices.id);
}

// The true result tells the caller that the buffers are empty, so whatever version it remembers no
// longer holds.
bool prepareVertexBuffers(GlVertexBuffers& gpu, int stride, std::initializer_list<GlVertexAttribute> attributes) {
    if (gpu.array.live()) return false;
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    gpu.array = nameInThisContext(vao);
    gpu.vertices = nameInThisContext(buffers[0]);
    gpu.indices = nameInThisContext(buffers[1]);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // The element buffer binding is part of the vertex array, so it must be made while the array
    // is bound. The vertex buffer is instead captured by each glVertexAttribPointer call.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    for (const GlVertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.normalizedBytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                              a.normalizedBytes ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<void*>(a.offset));
    }
    glBindVertexArray(0);
    return true;
}

// The returned pointer belongs to the mesh. Normals, UVs or colours whose count differs from the
// vertex count are not used: normals are computed from the triangles, UVs become zero and colours
// white.
const GlMesh* prepareMesh(const Mesh& mesh) {
    if (!g_alive || mesh.m_vertices.empty()) return nullptr;
    if (!mesh.m_gpu) mesh.m_gpu = std::make_unique<GlMesh>();
    GlMesh& gpu = *mesh.m_gpu;
    if (prepareVertexBuffers(gpu.buffers, sizeof(MeshVertex),
                             {{0, 3, false, offsetof(MeshVertex, position)},
                              {1, 3, false, offsetof(MeshVertex, normal)},
                              {2, 2, false, offsetof(MeshVertex, uv)},
                              {3, 4, false, offsetof(MeshVertex, color)}}))
        gpu.version = 0;
    if (gpu.version == mesh.m_version) return &gpu;

    const size_t count = mesh.m_vertices.size();
    const std::vector<int> all = mesh.triangles();
    const bool haveNormals = mesh.m_normals.size() == count;
    const std::vector<Vector3> normals = haveNormals ? mesh.m_normals : computeNormals(mesh.m_vertices, all);
    const bool haveUv = mesh.m_uv.size() == count;
    const bool haveColors = mesh.m_colors.size() == count;
    std::vector<MeshVertex> vertices(count);
    for (size_t i = 0; i < count; ++i) {
        MeshVertex& v = vertices[i];
        const Vector3 p = mesh.m_vertices[i];
        const Vector3 n = normals[i];
        const Vector2 t = haveUv ? mesh.m_uv[i] : Vector2{};
        const Color c = haveColors ? mesh.m_colors[i] : Color::white();
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<GLuint> indices;
    indices.reserve(all.size());
    gpu.subMeshes.clear();
    for (const auto& list : mesh.m_subMeshes) {
        // Sub-meshes share one index buffer, one after the other: lists of 6 and 3 indices give
        // the ranges {0, 6} and {6, 3}.
        gpu.subMeshes.push_back({static_cast<int>(indices.size()), static_cast<int>(list.size())});
        for (int index : list) indices.push_back(static_cast<GLuint>(index));
    }
    // Binding the array also brings back its element buffer, which the second glBufferData fills;
    // the vertex buffer isn't part of that state and is bound by hand.
    glBindVertexArray(gpu.buffers.array.id);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers.vertices.id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.version = mesh.m_version;
    return &gpu;
}

} // namespace vv::backend
