/*
 * Shows a panel until it has been confirmed. The stored profile flag links the two methods: start
 * reads it, and Confirm writes it even when no panel is set.
 */
#include "ride/InfoPanel.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Popup.h"

namespace velvane::ride {

void InfoPanel::start() {
    if (common::Profile::infoViewedNew() == 1) return;
    if (panel)
        panel->open();
    else
        common::gameWarning("InfoPanel on " + gameObject().path() + ": no panel to open");
}

void InfoPanel::Confirm() {
    common::Profile::set(common::keys::infoViewedNew, 1);
    if (panel) panel->close();
}

} // namespace velvane::ride
