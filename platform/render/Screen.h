#pragma once
// The size of the screen in pixels: the window's drawable area on the desktop, the off-screen
// frame when headless. The graphics device keeps it current (creation and window resizes);
// without a device it stays 1280x720 unless set. Cameras that draw to the screen read it.
// The size belongs to the current engine and starts at 1280x720 with it; without an engine
// it reads 1280x720 and cannot be set.
namespace vv {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 become 1.
    static void setSize(int width, int height);
};

} // namespace vv
