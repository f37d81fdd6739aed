#pragma once
// Something drawn over the 3D picture each frame (the 2D UI). The render system calls every
// added overlay after all cameras, lowest overlayOrder first, with the target's pixel size:
// the screen's, or a multiple of it while a super-sized capture is drawn (lay out for the
// screen and scale to the target). The GL context is current and the target framebuffer
// bound; in Null mode (GraphicsDevice::current()->hasGl() is false) the overlay is still
// called and must skip its GL drawing.
namespace vv {

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void drawOverlay(int width, int height) = 0;
    virtual int overlayOrder() const { return 0; }
};

} // namespace vv
