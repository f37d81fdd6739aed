/*
 * Puts a share button on the win popup, together with the component that does the sharing.
 */
#include "content/scenes/ResultShare.h"

#include "content/scenes/RideHud.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popup.h"
#include "sharing/ShareButton.h"

namespace velvane::content::scenes {
namespace {

// The sub-folder of the player's pictures that shared results go to.
constexpr const char* kPicturesFolder = "Velvane";

} // namespace

// The win popup must be built before this call, since the button becomes its child.
void addResultShare(const RideHud& hud) {
    vv::Button& share = parts::localButton(hud.win->gameObject(), "Share", "win.share", {{170, 50}, {0, -352}, {0.5f, 1}},
                                           parts::kButton);
    auto& sharer = share.gameObject().addComponent<sharing::ShareButton>();
    sharer.picturesFolder = kPicturesFolder;
    // The listener checks its reference, so a press after the component has gone does nothing.
    share.onClick.addListener([ref = vv::Ref<sharing::ShareButton>(sharer)] {
        if (ref) ref->ButtonShare(true);
    });
}

} // namespace velvane::content::scenes
