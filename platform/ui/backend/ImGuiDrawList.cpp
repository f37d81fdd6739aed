/*
 * Turns UI drawing calls into ImGui draw list primitives. Each rectangle goes through corners,
 * which flips the y axis and scales layout pixels to target pixels. Text is first split into lines
 * in target pixels, then each line is aligned and drawn on its own; fonts come from ImGuiFonts,
 * which supplies the default for unknown paths.
 */
#include "platform/ui/backend/ImGuiDrawList.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/backend/ImGuiFonts.h"

namespace vv::backend {

namespace {

ImU32 toImColor(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Needs s < end, since it steps over the first byte before looking for continuation bytes.
const char* nextCodePoint(const char* s, const char* end) {
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
}

using Line = std::pair<const char*, const char*>;

// Lines of the text: its own line breaks, and word wrap at width (target pixels) when asked.
std::vector<Line> splitLines(ImFont& font, float size, const char* s, const char* end, float width, bool wrap) {
    std::vector<Line> lines;
    for (;;) {
        const char* nl = std::find(s, end, '\n');
        const char* cut = nl;
        if (wrap && width > 0 && s < nl) {
            // ImGui takes the scale relative to the font's baked size: drawing at 24 a font baked
            // at 48 passes 0.5.
            cut = font.CalcWordWrapPositionA(size / font.FontSize, s, nl, width);
            // When not even one character fits, takes one whole code point anyway; otherwise the
            // loop would never advance.
            if (cut <= s) cut = nextCodePoint(s, nl);
        }
        lines.emplace_back(s, cut);
        if (cut < nl) {
            // Spaces at a wrap point are dropped so that the next line does not start indented.
            s = cut;
            while (s < nl && *s == ' ') ++s;
            continue;
        }
        // Tested after the line is stored, so text ending in a line break gets a last empty line:
        // "a\n" counts as two lines in the vertical alignment.
        if (nl == end) break;
        s = nl + 1;
    }
    return lines;
}

} // namespace

ImGuiDrawList::ImGuiDrawList(ImDrawList& list, const ImGuiFonts& fonts, Vector2 layoutSize, Vector2 targetSize)
    : m_list(list),
      m_fonts(fonts),
      m_layoutHeight(layoutSize.y),
      m_scale{layoutSize.x > 0 ? targetSize.x / layoutSize.x : 1.0f, layoutSize.y > 0 ? targetSize.y / layoutSize.y : 1.0f} {}

void ImGuiDrawList::corners(const Rect& r, ImVec2& topLeft, ImVec2& bottomRight) const {
    // The top edge in UI coordinates is the largest y, so it gives the smallest target y: with
    // layout height 1080 and scale 2, yMax 1000 becomes (1080 - 1000) * 2 = 160.
    topLeft = ImVec2(r.xMin() * m_scale.x, (m_layoutHeight - r.yMax()) * m_scale.y);
    bottomRight = ImVec2(r.xMax() * m_scale.x, (m_layoutHeight - r.yMin()) * m_scale.y);
}

void ImGuiDrawList::addRect(const Rect& screen, const Color& color) {
    ImVec2 a, b;
    corners(screen, a, b);
    m_list.AddRectFilled(a, b, toImColor(color));
}

void ImGuiDrawList::addSprite(const Rect& screen, const Sprite& sprite, const Rect& uv, const Color& color) {
    const unsigned handle = sprite.texture() ? sprite.texture()->nativeHandle() : 0;
    // Without a texture handle the sprite becomes a plain rectangle in its tint.
    if (handle == 0) {
        addRect(screen, color);
        return;
    }
    ImVec2 a, b;
    corners(screen, a, b);
    // Texture rows run from the bottom; ImGui's first uv corner is the top-left one.
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(handle));
    m_list.AddImage(id, a, b, ImVec2(uv.xMin(), uv.yMax()), ImVec2(uv.xMax(), uv.yMin()), toImColor(color));
}

void ImGuiDrawList::addText(const Rect& screen, std::string_view utf8, const TextStyle& style) {
    ImFont* font = m_fonts.font(style.fontPath);
    if (!font || utf8.empty()) return;
    ImVec2 a, b;
    corners(screen, a, b);
    // Glyphs scale by the vertical factor alone; the horizontal one affects just the box they are
    // wrapped and aligned in.
    const float size = style.pixelSize * m_scale.y;
    const float width = b.x - a.x, height = b.y - a.y;
    const char* begin = utf8.data();
    const std::vector<Line> lines = splitLines(*font, size, begin, begin + utf8.size(), width, style.wrap);

    // Relies on TextAnchor listing its values row by row in threes: MiddleRight is 5, so column 2
    // and row 1.
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    const float total = size * static_cast<float>(lines.size());
    float y = a.y;
    // Text taller than its box makes this offset negative and spills equally above and below.
    if (row == 1) y = a.y + (height - total) * 0.5f;
    if (row == 2) y = b.y - total;
    const ImU32 color = toImColor(style.color);
    for (const auto& [from, to] : lines) {
        // Trailing spaces are left out of the measured width, or they would shift centred and
        // right-aligned lines to the left.
        const char* shown = to;
        while (shown > from && shown[-1] == ' ') --shown;
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0, from, shown).x;
        float x = a.x;
        if (column == 1) x = a.x + (width - w) * 0.5f;
        if (column == 2) x = b.x - w;
        // Whole pixel positions keep the glyphs from being blurred by sampling between pixels.
        m_list.AddText(font, size, ImVec2(std::round(x), std::round(y)), color, from, shown);
        y += size;
    }
}

float ImGuiDrawList::textWidth(std::string_view utf8, std::string_view fontPath, float pixelSize) {
    ImFont* font = m_fonts.font(fontPath);
    if (!font) return 0;
    // Measured at the unscaled pixelSize, so the result is in layout pixels, unlike the widths in
    // addText.
    return font->CalcTextSizeA(pixelSize, FLT_MAX, 0, utf8.data(), utf8.data() + utf8.size()).x;
}

void ImGuiDrawList::pushClip(const Rect& screen) {
    ImVec2 a, b;
    corners(screen, a, b);
    // The last argument asks ImGui to intersect with the current clip, as the interface promises.
    m_list.PushClipRect(a, b, true);
}

void ImGuiDrawList::popClip() { m_list.PopClipRect(); }

} // namespace vv::backend
