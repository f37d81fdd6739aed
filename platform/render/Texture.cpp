/*
 * Limits each side to 1..16384 at construction and on resize, so code that divides by width() or
 * height() never meets zero.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace vv {
namespace {
constexpr int kMaxSide = 16384;
int clampSide(int side) { return std::clamp(side, 1, kMaxSide); }
} // namespace

Texture::Texture(int width, int height) : m_width(clampSide(width)), m_height(clampSide(height)) {}

void Texture::setSize(int width, int height) {
    m_width = clampSide(width);
    m_height = clampSide(height);
}

} // namespace vv
