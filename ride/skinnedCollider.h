#pragma once
// Turns the object's drawn mesh into a static collision shape once, before the first frame;
// when the collider is meant to be invisible the mesh's renderer goes.
#include <memory>

#include "platform/core/Component.h"

namespace vv {
class Mesh;
class MeshRenderer;
} // namespace vv

namespace velvane::ride {

class skinnedCollider : public vv::Behaviour<skinnedCollider> {
public:
    bool invisibleCollider = true;
    std::shared_ptr<vv::Mesh> bakedMesh;
    vv::Ref<vv::MeshRenderer> skinnedMeshRenderer;

    void start() override;
};

} // namespace velvane::ride
