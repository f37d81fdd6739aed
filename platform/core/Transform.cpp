/*
 * Stores only the local pose and works out world values by walking up the parents on each call, so
 * nothing cached can go stale. World setters convert their argument into the parent's space and
 * end in the local setters, which record the change.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace vv {

Transform* Transform::parent() const {
    GameObject* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(Vector3 p) {
    m_localPosition = p;
    touched();
}

void Transform::setLocalRotation(Quaternion q) {
    // Normalising keeps rounding errors from building up over repeated turns.
    m_localRotation = q.normalized();
    touched();
}

void Transform::setLocalScale(Vector3 s) {
    m_localScale = s;
    touched();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::trs(m_localPosition, m_localRotation, m_localScale);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

// Multiplies scales axis by axis and ignores rotations between them. Under a parent scaled (2, 1,
// 1), a child turned 90 degrees about Z still reports 2 on x, though its x axis lies along the
// parent's unscaled y.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scale(p->lossyScale(), m_localScale) : m_localScale;
}

void Transform::setPosition(Vector3 p) {
    const Transform* parentTransform = parent();
    setLocalPosition(parentTransform ? parentTransform->inverseTransformPoint(p) : p);
}

void Transform::setRotation(Quaternion q) {
    const Transform* parentTransform = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(parentTransform ? inverse(parentTransform->rotation()) * q : q);
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

// Scales, rotates, then moves: with scale 2, no rotation and position x = 1, x = 3 becomes 7.
Vector3 Transform::transformPoint(Vector3 p) const {
    const Vector3 local = m_localRotation * scale(m_localScale, p) + m_localPosition;
    const Transform* parentTransform = parent();
    return parentTransform ? parentTransform->transformPoint(local) : local;
}

// Undoes transformPoint in reverse, outermost parent first: 7 gives (7 - 1) / 2 = 3.
Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    const Transform* parentTransform = parent();
    const Vector3 inParent = parentTransform ? parentTransform->inverseTransformPoint(p) : p;
    const Vector3 unrotated = inverse(m_localRotation) * (inParent - m_localPosition);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity or NaN that would
    // spread into positions.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

Vector3 Transform::transformVector(Vector3 v) const { return rotation() * scale(lossyScale(), v); }

// A Self delta is rotated but not scaled, so its length stays in world units.
void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(m_localRotation * turn);
    else
        setRotation(turn * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    const Quaternion turn = Quaternion::angleAxis(degrees, axis);
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (direction.sqrLength() > 0) setRotation(Quaternion::lookRotation(direction, worldUp));
}

} // namespace vv
