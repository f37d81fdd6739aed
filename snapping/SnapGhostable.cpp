/*
 * Swaps an object between its normal look and a ghost look by recording state on the way in and
 * replaying it on the way out. MakeGhost fills two records, the colliders it disables and the
 * original materials per renderer, and UnGhost works from those alone, so a later change of
 * ghostRecursively does no harm. SetSnapped leaves both records untouched, so the originals
 * outlast repeated switching.
 */
#include "snapping/SnapGhostable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace velvane::snapping {

// The non-recursive case takes the object's own renderer even when it is disabled, while the
// recursive case keeps only enabled ones.
std::vector<vv::MeshRenderer*> SnapGhostable::renderers(bool recursive) const {
    std::vector<vv::MeshRenderer*> found;
    if (!recursive) {
        if (vv::MeshRenderer* own = gameObject().getComponent<vv::MeshRenderer>()) found.push_back(own);
        return found;
    }
    for (vv::MeshRenderer* r : gameObject().getComponentsInChildren<vv::MeshRenderer>())
        if (r->enabled()) found.push_back(r);
    return found;
}

void SnapGhostable::MakeGhost() {
    if (isGhosted) {
        vv::log::warning("Can't ghost, already ghosted: " + gameObject().name());
        return;
    }
    isGhosted = true;
    _isRenderingSnapped = false;
    _originalMaterialsPerChildRenderer.clear();
    m_switchedOff.clear();
    for (vv::Collider* c : gameObject().getComponentsInChildren<vv::Collider>()) {
        // A collider that is already off must stay out of the record, or UnGhost would switch it
        // on.
        if (!c->enabled()) continue;
        c->setEnabled(false);
        m_switchedOff.emplace_back(c);
    }
    _wasGhostedRecursively = ghostRecursively;
    for (vv::MeshRenderer* r : renderers(ghostRecursively)) {
        // The originals are saved before the next line overwrites them.
        _originalMaterialsPerChildRenderer.emplace_back(r, r->materials);
        r->materials = materialsForPlainGhosts;
    }
}

void SnapGhostable::SetSnapped(bool isSnapped) {
    if (isSnapped == _isRenderingSnapped) return;
    if (!isGhosted) {
        vv::log::error("You can't set a ghostable to be displaying in snap-ready mode when it's not ghosted yet! Call "
                       "MakeGhost() first");
        return;
    }
    if (isSnapped && materialsForSnappedGhosts.empty()) {
        vv::log::error("You have no materials assigned for snapped ghosts, cannot set rendering mode to snapped-ghost");
        return;
    }
    _isRenderingSnapped = isSnapped;
    if (vv::MeshRenderer* own = gameObject().getComponent<vv::MeshRenderer>())
        own->materials = isSnapped ? materialsForSnappedGhosts : materialsForPlainGhosts;
}

void SnapGhostable::UnGhost() {
    if (!isGhosted) {
        vv::log::warning("Can't un-ghost, not currently ghosted: " + gameObject().name());
        return;
    }
    isGhosted = false;
    // Only what ghosting switched off: colliders that others switched off stay off.
    for (const vv::Ref<vv::Collider>& c : m_switchedOff)
        if (c) c->setEnabled(true);
    m_switchedOff.clear();
    // The saved lists can be moved out because the record is cleared right after.
    for (auto& [renderer, materials] : _originalMaterialsPerChildRenderer)
        if (renderer) renderer->materials = std::move(materials);
    _originalMaterialsPerChildRenderer.clear();
}

} // namespace velvane::snapping
