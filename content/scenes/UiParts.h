#pragma once
// The small UI pieces the game's screens share: a picture that ignores the pointer, a faint
// panel behind a group of readouts, a one-line label, a coloured button (each label in the
// current language where it has a locale id), and the palette.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/UiBuilder.h"

namespace vv {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace vv

namespace velvane::content::scenes::parts {

inline const vv::Color kPanel{0.05f, 0.07f, 0.12f, 0.55f};
inline const vv::Color kPopup{0.09f, 0.12f, 0.2f, 0.96f};
inline const vv::Color kGold = vv::Color::fromBytes(255, 200, 40);
inline const vv::Color kDim{1, 1, 1, 0.18f};
inline const vv::Color kHint{1, 1, 1, 0.55f};
inline const vv::Color kGo = vv::Color::fromBytes(40, 165, 80);
inline const vv::Color kButton{0.2f, 0.45f, 0.85f, 1};
inline const vv::Color kHeart = vv::Color::fromBytes(235, 60, 70);
// The menu's popups: opaque, so nothing behind shows through.
inline const vv::Color kSheet{kPopup.r, kPopup.g, kPopup.b, 1};
inline const vv::Color kMuted = vv::Color::fromBytes(80, 88, 105);

vv::Image& icon(vv::GameObject& parent, const char* name, std::shared_ptr<vv::Sprite> sprite, vv::Color tint,
                vv::ui::Placement at);
vv::GameObject& panel(vv::GameObject& parent, const char* name, vv::ui::Placement at, vv::Color color = kPanel);
// One line: it does not wrap.
vv::Text& text(vv::GameObject& parent, const char* name, std::string value, vv::ui::Placement at, int size,
               vv::TextAnchor alignment = vv::TextAnchor::MiddleCenter, vv::Color color = vv::Color::white());
vv::Button& button(vv::GameObject& parent, const char* name, const char* label, vv::ui::Placement at, vv::Color color);
// The same, showing the text of a locale id in the current language (platform/services).
vv::Text& localText(vv::GameObject& parent, const char* name, const char* id, vv::ui::Placement at, int size,
                    vv::TextAnchor alignment = vv::TextAnchor::MiddleCenter, vv::Color color = vv::Color::white(),
                    std::vector<std::string> values = {});
vv::Button& localButton(vv::GameObject& parent, const char* name, const char* id, vv::ui::Placement at,
                        vv::Color color, std::vector<std::string> values = {});
// A popup's close button in its top right corner: a drawn cross, no letter.
vv::Button& closeButton(vv::GameObject& popup, vv::Color color, const char* name = "Close");

} // namespace velvane::content::scenes::parts
