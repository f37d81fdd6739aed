#pragma once
// What materials and sprites sample: a picture in GPU memory with its sampling settings.
// Texture2D holds pixels the game writes and reads; RenderTexture is drawn into by a camera.
// Rows run from the bottom: texture coordinate v = 0 is row 0, the bottom row. To show one in
// a UI that puts v = 0 at the top, flip v (uv0 = (0, 1), uv1 = (1, 0)).
#include <string>

namespace vv {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;

    int width() const { return m_width; }
    int height() const { return m_height; }

    std::string name;
    // Read when the texture is next drawn; Trilinear samples mipmaps (Texture2D makes them).
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // The GL texture name, with pending pixels uploaded first; 0 without GL. For the UI's
    // drawing (cast to its texture id); the renderer uses it too.
    virtual unsigned nativeHandle() const = 0;

protected:
    Texture(int width, int height);
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    void setSize(int width, int height);

private:
    int m_width;
    int m_height;
};

} // namespace vv
