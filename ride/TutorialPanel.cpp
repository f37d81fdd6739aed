/*
 * Decides in awake whether the hints appear, marking them as seen at once rather than when they
 * close.
 */
#include "ride/TutorialPanel.h"

#include "common/Profile.h"
#include "platform/core/GameObject.h"

namespace velvane::ride {

void TutorialPanel::awake() {
    if (common::Profile::tutorial() != 0) {
        gameObject().setActive(false);
        return;
    }
    common::Profile::set(common::keys::tutorial, 1);
}

} // namespace velvane::ride
