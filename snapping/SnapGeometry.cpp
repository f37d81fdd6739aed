#include "snapping/SnapGeometry.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::snapping {

namespace {

bool finite(vv::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const vv::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool unit(vv::Vector3 v) { return std::fabs(v.length() - 1.0f) < 1e-3f; }

} // namespace

vv::Result<void> checkFinitePose(const vv::GameObject& object) {
    const vv::Transform& t = object.transform();
    if (!finite(t.position()) || !finite(t.rotation()) || !finite(t.lossyScale()))
        return vv::fail("\"" + object.name() + "\" has a non-finite pose");
    return {};
}

vv::Result<void> checkLinkGeometry(const SnapSocket& socket) {
    if (auto pose = checkFinitePose(socket.gameObject()); !pose) return pose;
    const SnapPiece* piece = socket.parentPiece();
    if (!piece) return {};
    if (auto pose = checkFinitePose(piece->gameObject()); !pose) return pose;
    const vv::Vector3 s = piece->transform().lossyScale();
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f)
        return vv::fail("piece \"" + piece->gameObject().name() + "\" is scaled to zero");
    return {};
}

vv::Result<void> checkSocketGeometry(const SnapSocket& socket) {
    if (auto link = checkLinkGeometry(socket); !link) return link;
    const vv::Vector3 out = socket.outVector();
    const vv::Vector3 up = socket.upVector();
    if (!unit(out) || !unit(up) || vv::cross(out, up).length() < 1e-3f)
        return vv::fail("socket \"" + socket.gameObject().name() + "\" has parallel or zero axes");
    if (!socket.parentPiece()) return vv::fail("socket \"" + socket.gameObject().name() + "\" has no piece");
    return {};
}

} // namespace velvane::snapping
