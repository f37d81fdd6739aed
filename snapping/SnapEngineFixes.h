#pragma once
// Walks up the scene hierarchy for a component type: used to find the piece that owns a
// collider hit by a ray. Inactive objects and disabled components count.
#include "platform/core/GameObject.h"

namespace velvane::snapping::SnapEngineFixes {

// The T on startPoint or on its nearest ancestor that has one; none at the top.
template <class T>
T* firstComponentOnAncestor(const vv::GameObject& startPoint) {
    return startPoint.getComponentInParent<T>();
}

// startPoint or its nearest ancestor that has a T; none at the top.
template <class T>
vv::GameObject* firstAncestorWithComponent(vv::GameObject& startPoint) {
    T* found = startPoint.getComponentInParent<T>();
    return found ? &found->gameObject() : nullptr;
}

} // namespace velvane::snapping::SnapEngineFixes
