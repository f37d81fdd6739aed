#pragma once
// The fonts of the UI in ImGui's atlas: the default font and one entry per font file a text
// asks for, rasterised once at kBakeSize pixels and scaled when drawn. Files are checked before
// ImGui sees them (a bad file would abort it): missing or unreadable ones log one line and map
// to the default font. Fonts can only be added between frames (prepare()).
#include <map>
#include <set>
#include <string>
#include <string_view>

struct ImFont;

namespace vv::backend {

class ImGuiFonts {
public:
    static constexpr float kBakeSize = 48;

    // Adds the default font; call once, after the ImGui context exists.
    void addDefault();
    // Adds the fonts of these paths that are new; true when the atlas changed (its texture must
    // be made again).
    bool prepare(const std::set<std::string, std::less<>>& paths);
    // The font for a path (empty: the default); unknown paths give the default.
    ImFont* font(std::string_view path) const;

private:
    ImFont* load(const std::string& path);

    ImFont* m_default = nullptr;
    std::map<std::string, ImFont*, std::less<>> m_fonts;
};

} // namespace vv::backend
