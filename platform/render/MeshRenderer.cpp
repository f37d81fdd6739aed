/*
 * Ties a renderer to its materials and to the mesh of the filter beside it, and derives its world
 * box from both mesh and transform. Enabling and disabling keep the registry behind allRenderers()
 * up to date.
 */
#include "platform/render/MeshRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/detail/EnabledRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"

namespace vv {

// Leaves out the cached filter and the own material, so the copy looks up the filter on its own
// object and its first material() call makes a separate material.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other), materials(other.materials), castShadows(other.castShadows),
      receiveShadows(other.receiveShadows), sortingOrder(other.sortingOrder) {}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (materials.empty())
        materials.push_back(std::move(material));
    else
        materials.front() = std::move(material);
}

Material& MeshRenderer::material() {
    const std::shared_ptr<Material> current = sharedMaterial();
    // Also true when the first material was replaced after the last call: the new one is cloned,
    // so edits never reach a material others may share.
    if (!m_ownMaterial || current != m_ownMaterial) {
        m_ownMaterial = current ? current->clone() : Material::defaultLit()->clone();
        setSharedMaterial(m_ownMaterial);
    }
    return *m_ownMaterial;
}

MeshFilter* MeshRenderer::meshFilter() const {
    // Looked up on demand and cached; while no filter is found, each call searches again.
    if (!m_filter) m_filter = gameObject().getComponent<MeshFilter>();
    return m_filter.get();
}

Bounds transformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 c = m.multiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Each world axis extent is the sum of the absolute matrix row times the local extents.
    Vector3 we;
    // Absolute values keep the box large enough under rotation. A unit cube turned 45 degrees
    // about Y has x extent 0.707 * 0.5 + 0.707 * 0.5, about 0.707.
    we.x = std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z;
    we.y = std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z;
    we.z = std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z;
    return Bounds{c, we};
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = meshFilter();
    if (!filter || !filter->mesh) return Bounds{transform().position(), {}};
    return transformBounds(filter->mesh->bounds(), transform().localToWorldMatrix());
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() { return EnabledRegistry<MeshRenderer>::all(); }

void MeshRenderer::onEnable() { EnabledRegistry<MeshRenderer>::add(*this); }

void MeshRenderer::onDisable() { EnabledRegistry<MeshRenderer>::remove(*this); }

MeshRenderer::~MeshRenderer() { EnabledRegistry<MeshRenderer>::remove(*this); }

} // namespace vv
