/*
 * Rejects poses that would spoil later snapping arithmetic, and gives the reason as a failure
 * naming the object. The checks come in two levels: the link level reads the socket and its piece,
 * if it has one, and the socket level adds tests of the axes and insists on a piece. The check
 * functions run the matching reader and keep only its verdict.
 */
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

// Allows for rounding: a length of 1.0005 passes and 1.002 does not. A NaN length fails too, since
// comparing with NaN is false.
bool unit(vv::Vector3 v) { return std::fabs(v.length() - 1.0f) < 1e-3f; }

vv::Failure nonFinite(const vv::GameObject& object) { return vv::fail("\"" + object.name() + "\" has a non-finite pose"); }

// The link checks, each world pose read once: a snap reads a socket's pose several times over.
vv::Result<SocketReading> readLinkGeometry(const SnapSocket& socket) {
    const vv::Transform& t = socket.transform();
    SocketReading reading{t.position(), t.rotation(), socket.parentPiece()};
    // The scale is tested but not kept in the reading.
    if (!finite(reading.attachPoint) || !finite(reading.rotation) || !finite(t.lossyScale()))
        return nonFinite(socket.gameObject());
    const SnapPiece* piece = reading.piece;
    // A link may have a socket without a piece, so this succeeds with a null piece;
    // readSocketGeometry turns that into a failure.
    if (!piece) return reading;
    const vv::Vector3 s = piece->transform().lossyScale();
    if (!finite(piece->transform().position()) || !finite(piece->transform().rotation()) || !finite(s))
        return nonFinite(piece->gameObject());
    // One flat axis is enough to fail, because such a scale has no inverse for taking world points
    // into the piece's space. The absolute value lets mirrored pieces through: -1 passes,
    // 0.0000001 does not.
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f || std::fabs(s.z) < 1e-6f)
        return vv::fail("piece \"" + piece->gameObject().name() + "\" is scaled to zero");
    return reading;
}

} // namespace

vv::Result<void> checkFinitePose(const vv::GameObject& object) {
    const vv::Transform& t = object.transform();
    if (!finite(t.position()) || !finite(t.rotation()) || !finite(t.lossyScale())) return nonFinite(object);
    return {};
}

vv::Result<void> checkLinkGeometry(const SnapSocket& socket) {
    if (auto reading = readLinkGeometry(socket); !reading) return vv::fail(reading.reason());
    return {};
}

vv::Result<SocketReading> readSocketGeometry(const SnapSocket& socket) {
    vv::Result<SocketReading> reading = readLinkGeometry(socket);
    if (!reading) return reading;
    const vv::Vector3 out = reading->rotation * vv::Vector3::forward();
    const vv::Vector3 up = reading->rotation * vv::Vector3::up();
    // A quaternion can be finite yet not normalised, which may stretch the axes, hence the length
    // tests. For unit vectors the cross product's length is the sine of the angle between them, so
    // 0.001 rejects axes within about 0.06 degrees of parallel.
    if (!unit(out) || !unit(up) || vv::cross(out, up).length() < 1e-3f)
        return vv::fail("socket \"" + socket.gameObject().name() + "\" has parallel or zero axes");
    // Tested last, so a bad pose or bad axes are reported before a missing piece.
    if (!reading->piece) return vv::fail("socket \"" + socket.gameObject().name() + "\" has no piece");
    return reading;
}

vv::Result<void> checkSocketGeometry(const SnapSocket& socket) {
    if (auto reading = readSocketGeometry(socket); !reading) return vv::fail(reading.reason());
    return {};
}

} // namespace velvane::snapping
