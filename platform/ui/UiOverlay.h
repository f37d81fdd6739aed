#pragma once
// Draws every active canvas over the 3D picture, each frame, through Dear ImGui draw lists
// (the UI's own SDL-free OpenGL backend: it needs only the device's GL context, so it works
// in a window and off-screen alike). Adds itself to the render system as an overlay and
// removes itself when destroyed; destroy it before the render system and the device.
// In Null mode (no GL) it draws nothing. Fonts are loaded as texts ask for them; a missing or
// unreadable font file logs one line and draws in the default font (DejaVuSans with Latin and
// Cyrillic, or ImGui's built-in font when even that is missing).
#include <memory>

#include "platform/render/RenderOverlay.h"

namespace vv {

class Engine;
class RenderSystem;

class UiOverlay : public RenderOverlay {
public:
    static constexpr int kOverlayOrder = 100;

    UiOverlay(Engine& engine, RenderSystem& renderSystem);
    ~UiOverlay() override;
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    void drawOverlay(int width, int height) override;
    int overlayOrder() const override { return kOverlayOrder; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace vv
