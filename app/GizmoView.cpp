/*
 * Adds one new object with a JoineryGizmos component on each sceneLoaded call.
 */
#include "app/GizmoView.h"

#include "platform/core/Engine.h"
#include "snapping/JoineryGizmos.h"

namespace velvane::app {

void GizmoView::sceneLoaded(vv::Engine& engine) {
    engine.createObject("Joinery Gizmos").addComponent<snapping::JoineryGizmos>();
}

} // namespace velvane::app
