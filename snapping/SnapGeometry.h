#pragma once
// Checks that a snap or a link can be computed without spreading NaNs: finite poses, usable socket axes,
// pieces not scaled to zero. The reason names the offending object.
#include <string>

#include "platform/core/Result.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {
class GameObject;
} // namespace vv

namespace velvane::snapping {

class SnapPiece;
class SnapSocket;

// What checking a socket read of it: its world pose (attachPoint, and the rotation whose +Z
// and +Y are outVector and upVector) and its piece, for a snap that goes on to use them.
struct SocketReading {
    vv::Vector3 attachPoint;
    vv::Quaternion rotation;
    SnapPiece* piece = nullptr;
};

// The socket's pose and axes, and its piece's pose and scale.
vv::Result<void> checkSocketGeometry(const SnapSocket& socket);
// The same checks, keeping what they read.
vv::Result<SocketReading> readSocketGeometry(const SnapSocket& socket);
// The socket's pose, and its piece's pose and scale when it has a piece: what a link's
// regrouping and coupling read.
vv::Result<void> checkLinkGeometry(const SnapSocket& socket);
// The object's world pose is finite.
vv::Result<void> checkFinitePose(const vv::GameObject& object);

} // namespace velvane::snapping
