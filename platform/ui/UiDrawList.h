#pragma once
// What UI graphics draw into, in screen pixels from the bottom-left. The overlay backend
// implements it with ImGui draw lists; tests can record the calls. Calls arrive in drawing
// order (hierarchy depth first, later siblings on top).
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Geometry.h"

namespace vv {

class Sprite;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
    std::string_view fontPath; // empty: the default font
    float pixelSize = 14;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

class UiDrawList {
public:
    virtual ~UiDrawList() = default;
    virtual void addRect(const Rect& screen, const Color& color) = 0;
    // uv: the part of the sprite's texture to show, in texture fractions from the bottom-left.
    virtual void addSprite(const Rect& screen, const Sprite& sprite, const Rect& uv, const Color& color) = 0;
    virtual void addText(const Rect& screen, std::string_view utf8, const TextStyle& style) = 0;
    // Width in pixels of one line of text.
    virtual float textWidth(std::string_view utf8, std::string_view fontPath, float pixelSize) = 0;
    // Later drawing is clipped to the rectangle (intersected with the current clip) until popClip.
    virtual void pushClip(const Rect& screen) = 0;
    virtual void popClip() = 0;
};

} // namespace vv
