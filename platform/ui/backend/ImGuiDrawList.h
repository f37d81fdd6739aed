#pragma once
// The UI's drawing calls put into an ImGui draw list. Takes UI coordinates (pixels from the
// bottom-left of a screen of layoutSize) and draws into a target of targetSize pixels with
// ImGui's top-left origin, so a capture at a multiple of the screen scales the whole UI.
#include "platform/math/Vector.h"
#include "platform/ui/UiDrawList.h"

struct ImDrawList;
struct ImVec2;

namespace vv::backend {

class ImGuiFonts;

class ImGuiDrawList : public UiDrawList {
public:
    ImGuiDrawList(ImDrawList& list, const ImGuiFonts& fonts, Vector2 layoutSize, Vector2 targetSize);

    void addRect(const Rect& screen, const Color& color) override;
    void addSprite(const Rect& screen, const Sprite& sprite, const Rect& uv, const Color& color) override;
    void addText(const Rect& screen, std::string_view utf8, const TextStyle& style) override;
    float textWidth(std::string_view utf8, std::string_view fontPath, float pixelSize) override;
    void pushClip(const Rect& screen) override;
    void popClip() override;

private:
    // The rectangle's top-left and bottom-right corners in target pixels.
    void corners(const Rect& screen, ImVec2& topLeft, ImVec2& bottomRight) const;

    ImDrawList& m_list;
    const ImGuiFonts& m_fonts;
    float m_layoutHeight;
    Vector2 m_scale;
};

} // namespace vv::backend
