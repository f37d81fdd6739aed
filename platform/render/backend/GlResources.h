#pragma once
// GL objects behind the public texture, mesh and render-target types, and the life of the GL
// context. Each object remembers the context generation it was made in: objects from a context
// that has ended are dropped without GL calls (there is one context at a time, on the main
// thread). Internal to the render module; GL itself appears only in the .cpp files.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace vv {
class Mesh;
}

namespace vv::backend {

void contextStarted();
void contextEnded();
bool contextAlive();

// A GL object name with the context generation that made it.
struct GlName {
    unsigned id = 0;
    unsigned generation = 0;
    bool live() const;
};

// Tags a name just made by GL with the current context.
GlName nameInThisContext(unsigned id);

struct GlTexture {
    GlName name;
    std::uint64_t version = 0;
    int width = 0;
    int height = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    bool sampled = false; // sampling parameters were set at least once
    ~GlTexture();
};

// Creates the texture object when needed, uploads RGBA8 rows (from the bottom) when version
// differs from the uploaded one, and keeps the sampling parameters current. Returns the name,
// 0 without GL.
unsigned prepareTexture(GlTexture& gpu, std::uint64_t version, int width, int height, const Color32* pixels,
                        bool mipmaps, FilterMode filter, TextureWrapMode wrap);
// Sampling parameters only (for textures drawn into).
void applySampling(GlTexture& gpu, FilterMode filter, TextureWrapMode wrap, bool mipmaps);

struct GlRenderTarget {
    GlName framebuffer;
    GlTexture color;
    GlName depth;
    int width = 0;
    int height = 0;
    ~GlRenderTarget();
};

// (Re)makes the framebuffer at this size; false with the reason when GL refuses it.
bool prepareRenderTarget(GlRenderTarget& target, int width, int height, bool depth, std::string* error = nullptr);
// Rows from the bottom, alpha as stored; false without GL.
bool readFramebuffer(unsigned framebuffer, int x, int y, int width, int height, Color32* out);

// A vertex array with its vertex and index buffers, for interleaved vertices; deleted with it.
struct GlVertexBuffers {
    GlName array;
    GlName vertices;
    GlName indices;
    GlVertexBuffers() = default;
    ~GlVertexBuffers();
    GlVertexBuffers(const GlVertexBuffers&) = delete;
    GlVertexBuffers& operator=(const GlVertexBuffers&) = delete;
};

// Where a vertex's attribute sits for the shader at this location: floats, or four unsigned
// bytes read as 0..1.
struct GlVertexAttribute {
    unsigned location;
    int components;
    bool normalizedBytes;
    std::size_t offset;
};

// Makes the array and its buffers, with these attributes of stride-byte vertices, unless they
// live already; true when they were made now.
bool prepareVertexBuffers(GlVertexBuffers& gpu, int stride, std::initializer_list<GlVertexAttribute> attributes);

struct GlSubMesh {
    int firstIndex = 0;
    int indexCount = 0;
};

struct GlMesh {
    GlVertexBuffers buffers;
    std::uint64_t version = 0;
    std::vector<GlSubMesh> subMeshes;
};

// The mesh's GL buffers, uploaded when it changed; nullptr without GL or vertices.
const GlMesh* prepareMesh(const Mesh& mesh);

} // namespace vv::backend
