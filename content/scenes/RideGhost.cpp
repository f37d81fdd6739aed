/*
 * Adds a second, see-through cart to the ride scene and the component that records and replays
 * rides with it. The copy comes from the same builder as a cart model, then gets one shared paint,
 * no shadows and no tags. The component is attached to the session's object and given both the
 * real cart and the copy. The ride scene's session, cart, camera, win popup and pause popup must
 * exist before addRideGhost runs.
 */
#include "content/scenes/RideGhost.h"

#include "content/cart/CartTemplate.h"
#include "content/scenes/RideScene.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Text.h"
#include "ride/CameraFollow.h"
#include "ride/SessionManager.h"
#include "ride/ghost/GhostRide.h"

namespace velvane::content::scenes {
namespace {

// Clears the tag on the object and on its whole subtree, by recursion.
void untag(vv::GameObject& o) {
    o.setTag("Untagged");
    for (vv::GameObject* child : o.children()) untag(*child);
}

} // namespace

void addRideGhost(vv::Scene& scene, RideScene& ride) {
    vv::GameObject& ghost = scene.createObject("Ghost");
    const content::cart::CartLook model = content::cart::buildCartModel(scene, ghost);
    // One pale, see-through paint for every part: it reads as a ghost beside the real cart.
    auto paint = vv::Material::create({0.75f, 0.88f, 1.0f, 0.38f}, vv::MaterialShader::Unlit);
    paint->transparent = true;
    for (vv::MeshRenderer* r : model.root->getComponentsInChildren<vv::MeshRenderer>(true)) {
        // Replaces the renderer's whole material list with one entry. The parts share that
        // material, so a later change to it shows on the entire ghost.
        r->materials.assign(1, paint);
        r->castShadows = false;
    }
    untag(*model.root); // the model's rider is tagged as the player; the ghost is nobody
    auto& recorder = ride.session->gameObject().addComponent<ride::GhostRide>();
    recorder.cart = ride.cart.root;
    recorder.rider = ride.cart.ben;
    recorder.copy = &ghost;
    recorder.cartCopy = model.root;
    recorder.riderCopy = model.root->find("Ben");
    recorder.camera = ride.camera;
    // Starts empty, and the component holds the pointer through which the text is filled.
    recorder.gapText =
        &parts::text(ride.hud.win->gameObject(), "GhostGap", "", {{160, 32}, {230, -74}, {0.5f, 1}}, 24,
                     vv::TextAnchor::MiddleCenter, vv::Color::fromBytes(170, 215, 255));

    // The switch on the pause popup.
    const auto label = [] { return ride::GhostRide::shownSetting() ? "pause.ghost_on" : "pause.ghost_off"; };
    vv::Button& toggle = parts::localButton(ride.hud.paused->gameObject(), "Ghost", label(),
                                            {{260, 50}, {0, 40}, {0.5f, 0}}, parts::kButton);
    vv::Ref<ride::GhostRide> owner(&recorder);
    vv::Ref<vv::Text> caption(toggle.gameObject().find("Text")->getComponent<vv::Text>());
    // The order matters: label() reads the setting afresh, so it has to run after setShown for the
    // caption to name the new state. Both references are tested, as either object may be gone by
    // then.
    toggle.onClick.addListener([owner, caption, label] {
        if (owner) owner->setShown(!ride::GhostRide::shownSetting());
        if (caption) vv::localize(*caption, label());
    });
}

} // namespace velvane::content::scenes
