/*
 * Treats a held pointer as a small state machine: the press records the origin, later held frames
 * step the object, and release ends the hold. A refusal from mayPan sticks until the next press
 * asks again.
 */
#include "builder/CameraMove.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace velvane::builder {

void CameraMove::update() {
    m_panning = false;
    const bool down = vv::Input::getMouseButtonDown(0);
    const bool held = vv::Input::getMouseButton(0);
    const vv::Vector2 pointer = vv::Input::mousePosition();
    if (down) {
        dragOrigin = vv::toVector3(pointer);
        m_held = true;
        m_refused = mayPan && !mayPan();
        return;
    }
    if (!held) {
        m_held = false;
        return;
    }
    // A hold whose press was not seen here has no valid dragOrigin, so it moves nothing.
    if (!m_held || m_refused) return;
    if (mayPan && !mayPan()) {
        m_refused = true;
        return;
    }
    const float w = static_cast<float>(std::max(1, vv::Input::screenWidth()));
    const float h = static_cast<float>(std::max(1, vv::Input::screenHeight()));
    const float dx = (pointer.x - dragOrigin.x) / w;
    const float dy = panVertically ? (pointer.y - dragOrigin.y) / h : 0.0f;
    if (dx == 0 && dy == 0) return;
    // With dragSpeed 2, a pointer a quarter of the screen width right of its origin adds 0.5 to x
    // each frame.
    transform().setPosition(transform().position() + vv::Vector3{dx * dragSpeed, -dy * dragSpeed, 0});
    m_panning = true;
}

} // namespace velvane::builder
