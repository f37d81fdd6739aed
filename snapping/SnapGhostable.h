#pragma once
// Shows an object as a see-through preview: MakeGhost switches its colliders off and swaps its
// renderers' materials for the ghost's; SetSnapped shows the snap-ready materials on the
// object's own renderer; UnGhost restores the materials and switches back on exactly the
// colliders MakeGhost switched off.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace vv {
class Collider;
class Material;
class MeshRenderer;
} // namespace vv

namespace velvane::snapping {

class SnapGhostable : public vv::Behaviour<SnapGhostable> {
public:
    using Materials = std::vector<std::shared_ptr<vv::Material>>;

    bool isGhosted = false;
    bool ghostRecursively = false;
    bool _wasGhostedRecursively = false;
    Materials materialsForPlainGhosts;
    Materials materialsForSnappedGhosts;
    bool _isRenderingSnapped = false;
    std::vector<std::pair<vv::Ref<vv::MeshRenderer>, Materials>> _originalMaterialsPerChildRenderer;

    void MakeGhost();
    void SetSnapped(bool isSnapped);
    void UnGhost();

private:
    std::vector<vv::MeshRenderer*> renderers(bool recursive) const;

    std::vector<vv::Ref<vv::Collider>> m_switchedOff;
};

} // namespace velvane::snapping
