#pragma once
// The gizmo view of --gizmos: every scene, once built, gets an object "Joinery Gizmos" that
// draws the snapping debug view (socket boxes, group frames, a drag's lines).
#include "platform/core/EngineSystem.h"

namespace velvane::app {

class GizmoView : public vv::EngineSystem {
public:
    void sceneLoaded(vv::Engine& engine) override;
};

} // namespace velvane::app
