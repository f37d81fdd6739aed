/*
 * Adds the reminder's controller to the menu object and, if the settings popup exists, a labelled
 * toggle connected to it.
 */
#include "content/scenes/PushReminder.h"

#include "content/scenes/UiParts.h"
#include "economy/PushNotificationController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace velvane::content::scenes {

using namespace parts;

void buildPushReminder(vv::GameObject& canvas, vv::GameObject& menuObject) {
    // Added before the popup is looked up, so a menu without settings still gets the controller.
    auto& push = menuObject.addComponent<economy::PushNotificationController>();
    vv::GameObject* settings = canvas.find("Settings");
    if (!settings) return;
    // One row more at the popup's foot.
    settings->getComponent<vv::RectTransform>()->sizeDelta.y += 70;
    localText(*settings, "AllowPushLabel", "settings.reminder", {{400, 44}, {-140, 40}, {0.5f, 0}}, 26,
              vv::TextAnchor::MiddleLeft);
    // Created switched on and bound only afterwards, so this initial value does not reach
    // ChangePushAccess.
    vv::Toggle& toggle = vv::ui::makeToggle(*settings, "AllowPush", "", true, {{60, 44}, {200, 40}, {0.5f, 0}});
    push.toogleAllowPush = &toggle;
    toggle.onValueChanged.bind(push, &economy::PushNotificationController::ChangePushAccess);
}

} // namespace velvane::content::scenes
