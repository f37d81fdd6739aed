/*
 * Puts the mail and chat buttons on the given canvas and binds both to a single NativeEmailSender.
 */
#include "content/scenes/ContactButtons.h"

#include "accounts/NativeEmailSender.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace velvane::content {

void buildContactButtons(vv::GameObject& canvas) {
    using namespace scenes::parts;
    // Created in the canvas's own scene, so the sender is there for as long as the buttons bound
    // to it.
    vv::GameObject& contact = canvas.scene().createObject("Contact");
    auto& sender = contact.addComponent<accounts::NativeEmailSender>();
    localButton(canvas, "SendEmail", "contact.mail", {{126, 40}, {-158, 86}, {1, 0}}, kMuted)
        .onClick.bind(sender, &accounts::NativeEmailSender::SendEmail);
    localButton(canvas, "OpenChat", "contact.chat", {{126, 40}, {-24, 86}, {1, 0}}, kMuted)
        .onClick.bind(sender, &accounts::NativeEmailSender::openDiscord);
}

} // namespace velvane::content
