/*
 * Reads pixels back from the device's screen framebuffer and copies colour between framebuffers.
 * readScreen clips the request, fills the result with nullScreenColor and only then turns to GL,
 * so a run without a context still gets a picture of the right size.
 */
#include "platform/render/backend/GlFrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"

namespace vv::backend {

Color nullScreenColor() {
    const Camera* camera = Camera::main();
    if (!camera || camera->clearFlags == CameraClear::DepthOnly || camera->clearFlags == CameraClear::Nothing)
        return Color::black();
    Color c = camera->backgroundColor;
    c.a = 1;
    return c;
}

bool readScreen(int& x, int& y, int& width, int& height, std::vector<Color32>& out) {
    GraphicsDevice* device = GraphicsDevice::current();
    if (!device) return false;
    // The caller's rectangle is changed to the clipped one: x = -10 with width = 50 becomes x = 0
    // with width = 40, and out then holds rows of 40 pixels.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, device->width()), y1 = std::min(y + height, device->height());
    if (x1 <= x0 || y1 <= y0) return false;
    x = x0;
    y = y0;
    width = x1 - x0;
    height = y1 - y0;
    out.assign(static_cast<size_t>(width) * height, toColor32(nullScreenColor()));
    if (!device->hasGl() || !contextAlive()) return true;
    if (!readFramebuffer(device->screenFramebuffer(), x, y, width, height, out.data())) return false;
    for (Color32& c : out) c.a = 255;
    return true;
}

void blitColor(unsigned from, int fromWidth, int fromHeight, unsigned to, int toWidth, int toHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // The scissor box also clips blits, so one left on would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, fromWidth, fromHeight, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

} // namespace vv::backend
