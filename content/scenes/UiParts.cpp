/*
 * Builds the screens' small UI elements by calling the platform's makeImage, makeText and
 * makeButton and then setting colour, pointer and wrapping options on the component that comes
 * back. The localised variants go through the plain ones with an empty string and then hand the
 * text component to vv::localize, so both kinds share one look.
 */
#include "content/scenes/UiParts.h"

#include "content/scenes/RideIcons.h"
#include "platform/core/GameObject.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::content::scenes::parts {

vv::Image& icon(vv::GameObject& parent, const char* name, std::shared_ptr<vv::Sprite> sprite, vv::Color tint,
                vv::ui::Placement at) {
    vv::Image& i = vv::ui::makeImage(parent, name, tint, at);
    // The sprite was taken by value, so moving it spares a second reference count change.
    i.sprite = std::move(sprite);
    i.preserveAspect = true;
    i.raycastTarget = false;
    return i;
}

vv::GameObject& panel(vv::GameObject& parent, const char* name, vv::ui::Placement at, vv::Color color) {
    vv::Image& i = vv::ui::makeImage(parent, name, color, at);
    i.raycastTarget = false;
    return i.gameObject();
}

vv::Text& text(vv::GameObject& parent, const char* name, std::string value, vv::ui::Placement at, int size,
               vv::TextAnchor alignment, vv::Color color) {
    vv::Text& t = vv::ui::makeText(parent, name, std::move(value), at, alignment, size);
    t.color = color;
    t.wrap = false;
    return t;
}

vv::Button& button(vv::GameObject& parent, const char* name, const char* label, vv::ui::Placement at, vv::Color color) {
    vv::Button& b = vv::ui::makeButton(parent, name, label, at);
    // Relies on makeButton putting an Image on the button's own object; the result is used without
    // a null check.
    b.gameObject().getComponent<vv::Image>()->color = color;
    return b;
}

vv::Text& localText(vv::GameObject& parent, const char* name, const char* id, vv::ui::Placement at, int size,
                    vv::TextAnchor alignment, vv::Color color, std::vector<std::string> values) {
    vv::Text& t = text(parent, name, "", at, size, alignment, color);
    vv::localize(t, id, std::move(values));
    return t;
}

vv::Button& localButton(vv::GameObject& parent, const char* name, const char* id, vv::ui::Placement at,
                        vv::Color color, std::vector<std::string> values) {
    vv::Button& b = button(parent, name, "", at, color);
    // The label is found by its child name, so makeButton must go on naming that child "Text".
    vv::localize(*b.gameObject().find("Text")->getComponent<vv::Text>(), id, std::move(values));
    return b;
}

vv::Button& closeButton(vv::GameObject& popup, vv::Color color, const char* name) {
    vv::Button& close = button(popup, name, "", {{56, 56}, {-14, -14}, {1, 1}}, color);
    // The icon is no raycast target, so a press on the cross still reaches the button beneath it.
    icon(close.gameObject(), "Icon", icons::cross(), vv::Color::white(), {{36, 36}});
    return close;
}

} // namespace velvane::content::scenes::parts
