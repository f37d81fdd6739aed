#pragma once
// The daily reminder of "Levels": PushNotificationController on the menu object and, when the
// menu has its settings popup ("Settings") already built, the toggle "AllowPush" at its foot
// that allows or forbids the reminder.
namespace vv {
class GameObject;
}

namespace velvane::content::scenes {

void buildPushReminder(vv::GameObject& canvas, vv::GameObject& menuObject);

} // namespace velvane::content::scenes
