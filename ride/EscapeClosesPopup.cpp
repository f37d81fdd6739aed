#include "ride/EscapeClosesPopup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Popup.h"

namespace velvane::ride {

void EscapeClosesPopup::update() {
    if (!vv::Input::getKeyDown(vv::Key::Escape)) return;
    // Layers draw in the order they opened: the last one is on top. A copy, as closing one
    // may change the list.
    const std::vector<vv::GameObject*> open = vv::Modal::openLayers();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        vv::GameObject& layer = **it;
        if (!layer.isChildOf(gameObject())) continue;
        if (vv::Popup* popup = layer.getComponent<vv::Popup>()) {
            if (popup->isClosing()) continue;
            popup->close();
            return;
        }
        // Its own button knows what else closing it shows again (the login button).
        if (vv::GameObject* close = layer.find("Close"))
            if (vv::Button* button = close->getComponent<vv::Button>()) button->press();
        return;
    }
}

} // namespace velvane::ride
