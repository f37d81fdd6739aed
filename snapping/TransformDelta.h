#pragma once
// The result of a snap calculation: a world rotation to multiply onto the moving object's
// rotation from the left (about the moving piece's position) and a world translation to add
// to its position afterwards.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace velvane::snapping {

struct TransformDelta {
    vv::Quaternion localRotation;
    vv::Vector3 localTranslation;
};

} // namespace velvane::snapping
