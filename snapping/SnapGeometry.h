#pragma once
// Checks that a snap or a link can be computed without spreading NaNs: finite poses, usable socket axes,
// pieces not scaled to zero. The reason names the offending object.
#include <string>

#include "platform/core/Result.h"

namespace vv {
class GameObject;
} // namespace vv

namespace velvane::snapping {

class SnapSocket;

// The socket's pose and axes, and its piece's pose and scale.
vv::Result<void> checkSocketGeometry(const SnapSocket& socket);
// The socket's pose, and its piece's pose and scale when it has a piece: what a link's
// regrouping and coupling read.
vv::Result<void> checkLinkGeometry(const SnapSocket& socket);
// The object's world pose is finite.
vv::Result<void> checkFinitePose(const vv::GameObject& object);

} // namespace velvane::snapping
