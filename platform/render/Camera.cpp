/*
 * Places a camera's view on its target and converts points between world, viewport and screen
 * space. World to screen goes through viewport space: the view matrix gives the depth, halfExtents
 * scales x and y, and pixelRect turns the fractions into pixels; the way back undoes these steps
 * in reverse order. Matrices and extents are worked out afresh from the transform and the public
 * fields on each call, so a changed field needs no refresh.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/detail/EnabledRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace vv {

Camera* Camera::main() {
    const auto& list = allCameras();
    // With several tagged cameras, the one enabled earliest wins.
    for (Camera* c : list)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return list.empty() ? nullptr : list.front();
}

const std::vector<Camera*>& Camera::allCameras() { return EnabledRegistry<Camera>::all(); }

void Camera::onEnable() { EnabledRegistry<Camera>::add(*this); }

void Camera::onDisable() { EnabledRegistry<Camera>::remove(*this); }

// Leaves the list here too, so that a camera destroyed while still listed leaves no dangling
// pointer behind.
Camera::~Camera() { EnabledRegistry<Camera>::remove(*this); }

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
    // Clamps the edges, not the size, so a rect hanging over the target is cut off: x -0.25 with
    // width 0.5 on 800 pixels gives 0 to 200.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect::fromMinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect counts as square, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // Unit scale in place of the object's own keeps view depths in metres when the object is
    // scaled.
    return Matrix4x4::trs(t.position(), t.rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps the depth range from being empty or inverted: near 0.3 with far 0.1 gives far 0.301.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const Vector2 e = halfExtents();
        return Matrix4x4::ortho(-e.x, e.x, -e.y, e.y, nearPlane, farPlane);
    }
    return Matrix4x4::perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), aspect(), nearPlane, farPlane);
}

Vector2 Camera::halfExtents() const {
    if (orthographic) return {orthographicSize * aspect(), orthographicSize};
    // 60 degrees gives tan(30) = 0.577 at 1 m; a 16:9 rect then has a half width of about 1.03.
    const float halfHeight = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * mathf::kDeg2Rad * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    const Vector2 e = halfExtents();
    // Perspective divides by the depth; a point on the camera plane has no screen position.
    const float scale = orthographic ? 1.0f : (std::fabs(view.z) > 1e-12f ? 1.0f / view.z : 0.0f);
    // With a half height of 1, a point 1 m up and 2 m ahead lands at y = 0.75. In perspective a
    // point behind the camera has a negative z and comes out mirrored, so check z before using x
    // and y.
    return {0.5f + 0.5f * view.x * scale / e.x, 0.5f + 0.5f * view.y * scale / e.y, view.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
    const Vector2 e = halfExtents();
    // Perspective widens with depth, so at z = 0 every viewport point falls on the camera's
    // position.
    const float depthScale = orthographic ? 1.0f : viewport.z;
    const Vector3 view{(viewport.x * 2.0f - 1.0f) * e.x * depthScale, (viewport.y * 2.0f - 1.0f) * e.y * depthScale,
                       viewport.z};
    return cameraToWorldMatrix().multiplyPoint3x4(view);
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vector2 viewport) const {
    const Vector3 onNear = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray::make(onNear, transform().forward());
    return Ray::make(onNear, onNear - transform().position());
}

Ray Camera::screenPointToRay(Vector2 pixels) const {
    // The depth is a placeholder: only x and y choose the ray.
    const Vector3 v = screenToViewportPoint({pixels.x, pixels.y, 0});
    return viewportPointToRay({v.x, v.y});
}

} // namespace vv
