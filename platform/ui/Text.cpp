/*
 * Draws the string at a pixel size taken from the font size and the frame's vertical scale, then
 * the optional caret at the end of the text.
 */
#include "platform/ui/Text.h"

#include <cmath>

namespace vv {

void Text::draw(UiDrawList& list, const UiFrame& frame) const {
    const Rect screen = frame.screenRect();
    const float pixelSize = static_cast<float>(fontSize) * std::fabs(frame.scale.y);
    if (pixelSize <= 0.5f) return;
    TextStyle style;
    style.fontPath = font;
    style.pixelSize = pixelSize;
    style.color = drawColor();
    style.alignment = alignment;
    style.wrap = wrap;
    if (!text.empty()) list.addText(screen, text, style);
    if (!m_caretVisible) return;

    // A single-line caret after the text, placed by the alignment.
    const float width = text.empty() ? 0.0f : list.textWidth(text, font, pixelSize);
    // Relies on TextAnchor running left, centre, right in rows from top to bottom: value 5 is
    // column 2, row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float x = screen.x + width;
    // Centred text 80 wide around x 200 ends at 240.
    if (column == 1) x = screen.center().x + width * 0.5f;
    if (column == 2) x = screen.xMax();
    float y = screen.yMax() - pixelSize;
    if (row == 1) y = screen.center().y - pixelSize * 0.5f;
    if (row == 2) y = screen.y;
    list.addRect({x + 1, y, std::fmax(1.0f, pixelSize * 0.08f), pixelSize}, drawColor());
}

} // namespace vv
