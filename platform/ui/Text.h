#pragma once
// A UI text: a UTF-8 string drawn in its object's rectangle with a font (a .ttf path; empty
// means DejaVuSans, which covers Latin and Cyrillic), a size in canvas units, a colour and an
// alignment, wrapped at the rectangle's width when wrap is on. A font file that is missing
// logs a line once and draws in the default font.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiDrawList.h"

namespace vv {

class Text : public Behaviour<Text, Graphic> {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    std::string text;
    std::string font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;

    void draw(UiDrawList& list, const UiFrame& frame) const override;

    // A text field shows its caret after the text through this.
    void setCaretVisible(bool visible) { m_caretVisible = visible; }

private:
    bool m_caretVisible = false;
};

} // namespace vv
