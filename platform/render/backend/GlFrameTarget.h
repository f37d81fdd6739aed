#pragma once
// Reading the screen's picture, and the larger off-screen frame of super-sized captures.
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/backend/GlResources.h"

namespace vv::backend {

// What a screen without GL reads as: the main camera's clear colour, or black.
Color nullScreenColor();

// Clips the rectangle (pixels from the bottom-left) to the screen and reads it: rows from the
// bottom, alpha opaque (the screen has no transparency). Without GL the rectangle reads as
// nullScreenColor. False without a graphics device or when nothing of it is on screen.
bool readScreen(int& x, int& y, int& width, int& height, std::vector<Color32>& out);

// Copies one framebuffer's colour onto another, scaled with linear filtering.
void blitColor(unsigned from, int fromWidth, int fromHeight, unsigned to, int toWidth, int toHeight);

} // namespace vv::backend
