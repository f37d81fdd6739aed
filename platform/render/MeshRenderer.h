#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials: material i draws
// submesh i (extra materials draw the last submesh again); no material draws the magenta
// stand-in. Opaque materials are drawn first; transparent ones after, ordered by
// sortingOrder, then far to near. Only while enabled and active.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "platform/math/Matrix4x4.h"

namespace vv {

class Material;
class MeshFilter;

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    // Shared materials: changing one changes every renderer that holds it.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the first material (makes the list one long when empty).
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on the first call; later changes
    // touch only this object.
    Material& material();

    // The filter's mesh bounds in world space (axis-aligned around the transformed box);
    // empty at the object's position without a mesh.
    Bounds bounds() const;
    MeshFilter* meshFilter() const;

    // Every enabled mesh renderer on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& allRenderers();

    void onEnable() override;
    void onDisable() override;
    ~MeshRenderer() override;

private:
    mutable Ref<MeshFilter> m_filter;
    std::shared_ptr<Material> m_ownMaterial; // the copy material() made
};

// The world-space box around a local box under this matrix.
Bounds transformBounds(const Bounds& local, const Matrix4x4& localToWorld);

} // namespace vv
