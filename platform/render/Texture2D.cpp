/*
 * Holds a picture in main memory and mirrors it to a GL texture. Writes change only the memory
 * copy; apply() raises a version number, which nativeHandle() hands to the backend with the pixels
 * so that the GPU copy can follow. The buffer holds width times height entries in rows from the
 * bottom, and the index arithmetic relies on that length.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/backend/GlFrameTarget.h"
#include "platform/render/backend/GlResources.h"

namespace vv {

// The buffer is sized from the base class's clamped size, not from the parameters: a requested
// width of 0 gives one column.
Texture2D::Texture2D(int width, int height, bool mipmaps)
    : Texture(width, height), m_pixels(static_cast<size_t>(this->width()) * this->height(), Color32{0, 0, 0, 0}),
      m_mipmaps(mipmaps) {}

// The GL texture is not shared with the source: m_gpu starts empty and is made on the copy's first
// nativeHandle(), so the version can restart at 1.
Texture2D::Texture2D(const Texture2D& other)
    : Texture(other), m_pixels(other.m_pixels), m_mipmaps(other.m_mipmaps), m_version(1) {}

Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this == &other) return *this;
    Texture::operator=(other);
    m_pixels = other.m_pixels;
    m_mipmaps = other.m_mipmaps;
    // The target keeps its own GL texture, so the version must rise for that to pick up the new
    // pixels.
    ++m_version;
    return *this;
}

// Defined here because unique_ptr needs the complete GlTexture type to delete it.
Texture2D::~Texture2D() = default;

std::shared_ptr<Texture2D> Texture2D::create(int width, int height, Color fill) {
    auto texture = std::make_shared<Texture2D>(width, height);
    texture->fill(toColor32(fill));
    texture->apply();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::missingStandIn() {
    auto texture = create(8, 8, Color::magenta());
    texture->name = "Missing";
    texture->filterMode = FilterMode::Point;
    return texture;
}

Color32 Texture2D::getPixel(int x, int y) const {
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    // Pixel (3, 2) of a picture 8 wide is at index 2 * 8 + 3 = 19.
    return m_pixels[static_cast<size_t>(y) * width() + x];
}

void Texture2D::setPixel(int x, int y, Color32 color) {
    // Writes outside the picture are dropped, where reads clamp; readPixels depends on this to
    // clip at the texture's edges.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    m_pixels[static_cast<size_t>(y) * width() + x] = color;
}

std::vector<Color> Texture2D::getPixels() const {
    std::vector<Color> out;
    out.reserve(m_pixels.size());
    for (Color32 c : m_pixels) out.push_back(toColor(c));
    return out;
}

bool Texture2D::setPixels32(std::vector<Color32> pixels) {
    // Replacing the buffer with one of another length would break the indexing in getPixel and
    // setPixel.
    if (pixels.size() != m_pixels.size()) {
        log::error("texture \"" + name + "\": " + std::to_string(pixels.size()) + " pixels given for " +
                   std::to_string(width()) + "x" + std::to_string(height()));
        return false;
    }
    m_pixels = std::move(pixels);
    return true;
}

bool Texture2D::setPixels(const std::vector<Color>& pixels) {
    std::vector<Color32> bytes;
    bytes.reserve(pixels.size());
    for (const Color& c : pixels) bytes.push_back(toColor32(c));
    return setPixels32(std::move(bytes));
}

void Texture2D::fill(Color32 color) { std::fill(m_pixels.begin(), m_pixels.end(), color); }

void Texture2D::reinitialize(int width, int height) {
    // Must come before the assign, which takes its length from the clamped new size.
    setSize(width, height);
    m_pixels.assign(static_cast<size_t>(this->width()) * this->height(), Color32{0, 0, 0, 0});
}

void Texture2D::apply() {
    // Raised without a context too; the upload then waits for the first nativeHandle() call that
    // finds one.
    ++m_version;
    if (backend::contextAlive()) nativeHandle();
}

bool Texture2D::readPixels(Rect source, int destX, int destY) {
    // The origin rounds down and the size to the nearest whole number: x 10.7 with width 4.5 reads
    // 5 columns from column 10.
    const int x0 = static_cast<int>(std::floor(source.x));
    const int y0 = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(std::lround(source.width));
    const int h = static_cast<int>(std::lround(source.height));
    if (RenderSystem* render = RenderSystem::current()) render->drawIfNotDrawn();
    std::vector<Color32> screen;
    // Separate copies, because readScreen changes them while x0 and y0 keep the requested origin.
    // If x0 = -5 is clipped to readX = 0, the first column read lands at destX + 5, so the picture
    // does not shift.
    int readX = x0, readY = y0, readW = w, readH = h;
    if (!backend::readScreen(readX, readY, readW, readH, screen)) return false;
    // readScreen clipped the rectangle to the screen; copy what it returned.
    for (int row = 0; row < readH; ++row)
        for (int col = 0; col < readW; ++col)
            setPixel(destX + (readX - x0) + col, destY + (readY - y0) + row,
                     screen[static_cast<size_t>(row) * readW + col]);
    return true;
}

unsigned Texture2D::nativeHandle() const {
    if (!backend::contextAlive()) return 0;
    if (!m_gpu) m_gpu = std::make_unique<backend::GlTexture>();
    return backend::prepareTexture(*m_gpu, m_version, width(), height(), m_pixels.data(), m_mipmaps, filterMode,
                                   wrapMode);
}

} // namespace vv
