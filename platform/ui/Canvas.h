#pragma once
// The root of a screen-space UI tree, drawn over the 3D picture. Its rectangle is the whole
// screen; everything below it is laid out in canvas units. With ScaleWithScreenSize a canvas
// unit is screen / referenceResolution, blending the width ratio (match 0) and the height ratio
// (match 1) geometrically; with ConstantPixelSize it is scaleFactor pixels. Canvases draw in
// ascending sortingOrder (in hierarchy order on ties: a later one draws on top) and the one
// on top gets the pointer first. A canvas below another canvas is laid out as a plain element
// of the outer one.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiFrame.h"

namespace vv {

class GameObject;

class Canvas : public Behaviour<Canvas> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1; // ConstantPixelSize only
    int sortingOrder = 0;

    // Pixels per canvas unit on a screen of the given size.
    float pixelScale(Vector2 screenSize) const;
    // The canvas's own frame: the whole screen in canvas units.
    UiFrame rootFrame(Vector2 screenSize) const;
    bool isRootCanvas() const;

    // Every enabled canvas on an active object, in the order they were enabled; kept up to date
    // by the canvases themselves so the UI never searches the scene for them.
    static const std::vector<Canvas*>& enabledCanvases();
    void onEnable() override;
    void onDisable() override;
    ~Canvas() override;

    // The outermost canvas above (or on) an object, or nullptr.
    static Canvas* rootCanvasOf(const GameObject& object);
    // The layout of an object below an active, enabled canvas, with the current screen size.
    static std::optional<UiFrame> frameOf(const GameObject& object);
    static std::optional<UiFrame> frameOf(const GameObject& object, Vector2 screenSize);
};

} // namespace vv
