/*
 * Makes a module draggable by giving it a snappable component whose two see-through materials are
 * created on the first call and shared from then on.
 */
#include "content/track/ModuleCatalogue.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "snapping/InGameSnappable.h"

namespace velvane::content::track {

namespace {

// Unlit keeps the colour the same under any lighting, and double-sided keeps a surface visible
// from behind.
std::shared_ptr<vv::Material> seeThrough(const char* name, vv::Color color) {
    auto material = vv::Material::create(color, vv::MaterialShader::Unlit);
    material->name = name;
    material->transparent = true;
    material->doubleSided = true;
    return material;
}

} // namespace

snapping::InGameSnappable& makeDraggable(vv::GameObject& module, bool draggingRemovesFromGroup) {
    // Value objects shared by every draggable module: the kit's look, the same in every engine.
    static const std::shared_ptr<vv::Material> ghost = seeThrough("snap ghost", {0.45f, 0.8f, 1.0f, 0.35f});
    static const std::shared_ptr<vv::Material> outline = seeThrough("snap outline", {1.0f, 0.85f, 0.2f, 0.8f});
    snapping::InGameSnappable* snappable = module.getComponent<snapping::InGameSnappable>();
    // Only a newly added component gets the materials; one that is already there keeps whatever it
    // has.
    if (!snappable) {
        snappable = &module.addComponent<snapping::InGameSnappable>();
        snappable->materialForPreviewGhosts = ghost;
        snappable->materialForHilightingMesh = outline;
    }
    // Stands outside the branch so that a repeated call can still change the flag.
    snappable->draggingRemovesFromGroup = draggingRemovesFromGroup;
    return *snappable;
}

} // namespace velvane::content::track
