/*
 * Shifts a layer with the camera, either directly or through a holder that carries the layer and
 * two clones. start builds the holder and clones and picks the outermost panels. update compares
 * the camera with bounds taken from those panels, moves one across if needed, and then places the
 * holder. The panels are the holder's children, so its shift carries them together and keeps their
 * spacing.
 */
#include "scenery/ParralaxObject.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/particles/ParticleSystem.h"

namespace velvane::scenery {
namespace {

void playParticles(vv::GameObject& o) {
    if (auto* particles = o.getComponent<vv::ParticleSystem>()) particles->play();
}

} // namespace

PanelBounds panelBounds(float leftX, float rightX, float halfViewWidth, float totalXSize, bool transformIsNotCentre) {
    const float shift = transformIsNotCentre ? totalXSize / 2 : 0;
    // With panels at -20 and 20, a half view width of 8 and no shift, the bounds are 12 and -12.
    return {rightX - halfViewWidth + shift, leftX + halfViewWidth + shift};
}

void ParralaxObject::start() {
    if (!myCamera) myCamera = vv::Camera::main();
    m_offsetX = transform().position().x;
    if (loop) prepareCopies();
    if (playParticleSystem) playParticles(gameObject());
}

void ParralaxObject::prepareCopies() {
    vv::Engine& engine = this->engine();
    vv::GameObject& layer = gameObject();
    vv::GameObject& holder = engine.createObject(layer.name() + " Holder", layer.parent());
    backgroundParent = holder;
    layer.setParent(&holder);
    // Read after the layer has moved under the holder, so the copies are placed from where it
    // stands now.
    const vv::Vector3 at = layer.transform().position();
    for (int copyNumber : {0, 2}) {
        const float side = copyNumber == 0 ? -totalXSize : totalXSize;
        vv::GameObject& copy = engine.instantiate(layer, {at.x + side, at.y, at.z}, layer.transform().rotation(), &holder);
        copy.setName(layer.name() + " [" + std::to_string(copyNumber) + "]");
        // The copy's list names the copy's own components: cloning remapped it.
        auto* copied = copy.getComponent<ParralaxObject>();
        // The list lives in the copied component, so it is worked through before that component is
        // destroyed.
        for (const vv::Ref<vv::Component>& component : copied->myComponentsToDeleteOnClones)
            if (component) engine.destroyImmediate(*component);
        // The copy also carries this behaviour with loop set; its own start would make a holder
        // and copies again.
        engine.destroyImmediate(*copied);
        if (playParticleSystem) playParticles(copy);
        parallaxArray[static_cast<size_t>(copyNumber)] = copy;
    }
    parallaxArray[1] = layer;
    findPanels();
}

void ParralaxObject::findPanels() {
    vv::GameObject* left = nullptr;
    vv::GameObject* right = nullptr;
    for (const vv::Ref<vv::GameObject>& entry : parallaxArray) {
        vv::GameObject* o = entry.get();
        if (!o) continue;
        const float x = o->transform().position().x;
        if (!left || x < left->transform().position().x) left = o;
        if (!right || x > right->transform().position().x) right = o;
    }
    leftPanel = left;
    rightPanel = right;
}

void ParralaxObject::update() {
    if (!myCamera) return;
    const vv::Camera& camera = *myCamera;
    const float cameraX = camera.transform().position().x;
    if (!loop || !backgroundParent) {
        // Without a holder the layer itself follows, from where it stood.
        vv::Vector3 p = transform().position();
        p.x = m_offsetX + cameraX * parallaxAmount;
        transform().setPosition(p);
        return;
    }
    if (leftPanel && rightPanel) {
        const PanelBounds bounds = panelBounds(leftPanel->transform().position().x, rightPanel->transform().position().x,
                                               camera.orthographicSize * camera.aspect(), totalXSize,
                                               transformIsNotCentre);
        maxCamX = bounds.maxCamX;
        minCamX = bounds.minCamX;
        // With panels at -20, 0 and 20, width 20 and half view 8, a camera at 12 sends the left
        // one to 40. The bounds then become 32 and 8, so the camera at 12 does not trigger the
        // opposite move.
        if (cameraX >= maxCamX) {
            vv::Vector3 p = leftPanel->transform().position();
            p.x = rightPanel->transform().position().x + totalXSize;
            leftPanel->transform().setPosition(p);
            findPanels();
        } else if (cameraX <= minCamX) {
            vv::Vector3 p = rightPanel->transform().position();
            p.x = leftPanel->transform().position().x - totalXSize;
            rightPanel->transform().setPosition(p);
            findPanels();
        }
    }
    // Placed after the panel check, so the bounds above are measured with the holder where the
    // last frame left it.
    vv::Vector3 h = backgroundParent->transform().position();
    h.x = cameraX * parallaxAmount;
    backgroundParent->transform().setPosition(h);
}

} // namespace velvane::scenery
