#include "ride/EscapeClosesPopup.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Popup.h"

namespace velvane::ride {

void EscapeClosesPopup::update() {
    if (!vv::Input::getKeyDown(vv::Key::Escape)) return;
    // Children draw after their parent and later siblings after earlier ones: the last open
    // popup of a depth-first walk is the one on top.
    vv::Popup* top = nullptr;
    for (vv::Popup* popup : gameObject().getComponentsInChildren<vv::Popup>())
        if (!popup->isClosing()) top = popup;
    if (top) top->close();
}

} // namespace velvane::ride
