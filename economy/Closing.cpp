/*
 * Null is accepted, and a Popup component takes precedence over plain deactivation, which would
 * skip its closing.
 */
#include "economy/Closing.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Popup.h"

namespace velvane::economy {

void close(vv::GameObject* panel) {
    if (!panel) return;
    if (vv::Popup* popup = panel->getComponent<vv::Popup>())
        popup->close();
    else
        panel->setActive(false);
}

} // namespace velvane::economy
