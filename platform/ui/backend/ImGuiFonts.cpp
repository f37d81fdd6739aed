/*
 * Loads font files into ImGui's atlas and looks them up by path. Every file goes through readable
 * first, and a failure is remembered as a null entry, which font turns into the default. prepare
 * reports whether the atlas grew, so that the caller knows when to rebuild its texture.
 */
#include "platform/ui/backend/ImGuiFonts.h"

#include <imgui.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace vv::backend {

namespace {

// Latin, Latin-1, Cyrillic with its supplements, common punctuation, and the white and black
// circles of marks and ratings.
const ImWchar* glyphRanges() {
    // Inclusive first and last pairs, ended by 0. The array is static because ImGui keeps the
    // pointer and reads it when the atlas is built, after this function has returned.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x052F, 0x2000, 0x206F, 0x20AC, 0x20AC,
                                     0x25CB, 0x25CB, 0x25CF, 0x25CF, 0x2DE0, 0x2DFF, 0xA640, 0xA69F, 0};
    return ranges;
}

// Whether the file holds a font stb_truetype can read, so that ImGui will not abort on it.
bool readable(const std::string& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "not found";
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb_truetype is given no buffer length, so very short files are turned away before it reads
    // them.
    if (data.size() < 12) {
        reason = "not a font";
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    stbtt_fontinfo info;
    // The glyph lookup also rejects a font that parses but has no letter A, and such a font is
    // reported as not a font.
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset) || stbtt_FindGlyphIndex(&info, 'A') == 0) {
        reason = "not a font";
        return false;
    }
    return true;
}

} // namespace

ImFont* ImGuiFonts::load(const std::string& path) {
    std::string reason;
    if (!readable(path, reason)) {
        log::error("UI font " + path + " " + reason + "; using the default font");
        return nullptr;
    }
    ImFontConfig config;
    // One sample per pixel in both directions keeps the large baked glyphs from taking more atlas
    // space.
    config.OversampleH = 1;
    config.OversampleV = 1;
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), kBakeSize, &config, glyphRanges());
}

void ImGuiFonts::addDefault() {
    m_default = load(Text::kDefaultFont);
    // ImGui's built-in font needs no file, so m_default is set even when the font file is
    // unusable.
    if (!m_default) {
        ImFontConfig config;
        config.SizePixels = 13;
        m_default = ImGui::GetIO().Fonts->AddFontDefault(&config);
    }
}

bool ImGuiFonts::prepare(const std::set<std::string, std::less<>>& paths) {
    bool changed = false;
    for (const std::string& path : paths) {
        // The default font's path is never put in the map; font finds no entry for it and returns
        // m_default.
        if (path.empty() || path == Text::kDefaultFont || m_fonts.count(path)) continue;
        ImFont* f = load(path);
        // A failed load is stored too, as null, so the file is not read and logged again on each
        // frame.
        m_fonts.emplace(path, f);
        // A failed load leaves the atlas as it was and does not call for a new texture.
        changed = changed || f != nullptr;
    }
    return changed;
}

ImFont* ImGuiFonts::font(std::string_view path) const {
    if (path.empty()) return m_default;
    const auto it = m_fonts.find(path);
    return it != m_fonts.end() && it->second ? it->second : m_default;
}

} // namespace vv::backend
