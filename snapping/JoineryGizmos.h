#pragma once
// Shows the snapping debug drawing (SnapGizmos) as line renderers below its object, rebuilt
// after every frame's updates; while it is enabled the drags record their lines. Put on a scene
// only for the gizmo view.
#include <memory>

#include "platform/core/Component.h"

namespace vv {
class Material;
} // namespace vv

namespace velvane::snapping {

class JoineryGizmos : public vv::Behaviour<JoineryGizmos> {
public:
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    std::shared_ptr<vv::Material> m_material;
};

} // namespace velvane::snapping
