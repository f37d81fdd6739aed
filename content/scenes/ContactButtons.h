#pragma once
// The level menu's contact buttons, at its bottom right under "Canvas": "SendEmail" opens a
// mail to support, "OpenChat" the community chat (accounts/NativeEmailSender.h, on an object
// "Contact" of their own).
namespace vv {
class GameObject;
}

namespace velvane::content {

void buildContactButtons(vv::GameObject& canvas);

} // namespace velvane::content
