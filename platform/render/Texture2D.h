#pragma once
// A picture the game writes and reads: RGBA bytes in memory, row 0 at the bottom, sent to the
// GPU by apply(). Sizes 1..16384 pixels a side (others are clamped). Shared by pointer between
// materials and sprites; create with Texture2D::create or std::make_shared.
//
// Reading the screen: readPixels copies a rectangle of the frame as last drawn (3D and
// overlays, before it is shown), so call it from an end-of-frame routine or between frames.
// Where frames are drawn on demand (headless) and this one was not, it is drawn first: the read
// shows the scene as it stands, never an older frame. Without GL the screen reads as the clear
// colour of the main camera.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/render/Texture.h"

namespace vv {

namespace backend {
struct GlTexture;
}

class Texture2D : public Texture {
public:
    // Filled with transparent black; mipmaps are made on upload when true.
    Texture2D(int width, int height, bool mipmaps = false);
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D& other);
    ~Texture2D() override;

    static std::shared_ptr<Texture2D> create(int width, int height, Color fill = Color::clear());
    // The magenta picture that stands in for one that could not be read (8x8).
    static std::shared_ptr<Texture2D> missingStandIn();

    bool mipmaps() const { return m_mipmaps; }

    // Out-of-range coordinates are clamped.
    Color32 getPixel(int x, int y) const;
    void setPixel(int x, int y, Color32 color);
    // width × height pixels, rows from the bottom.
    const std::vector<Color32>& getPixels32() const { return m_pixels; }
    std::vector<Color> getPixels() const;
    // False (and a log line) when the count is not width × height; the texture is unchanged.
    bool setPixels32(std::vector<Color32> pixels);
    bool setPixels(const std::vector<Color>& pixels);
    void fill(Color32 color);
    // New size; the pixels become transparent black.
    void reinitialize(int width, int height);

    // Sends the pixels to the GPU (at once with GL, else when it first starts).
    void apply();

    // Copies the screen rectangle source (pixels from the bottom-left) into this texture at
    // (destX, destY); parts outside the screen or the texture are skipped. False without a
    // drawn frame or a render system. Call apply() to show the result.
    bool readPixels(Rect source, int destX = 0, int destY = 0);

    unsigned nativeHandle() const override;

private:
    std::vector<Color32> m_pixels;
    bool m_mipmaps;
    std::uint64_t m_version = 1; // bumped by apply(); the GPU copy follows it
    mutable std::unique_ptr<backend::GlTexture> m_gpu;
};

} // namespace vv
