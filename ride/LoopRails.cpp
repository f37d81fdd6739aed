#include "ride/LoopRails.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "ride/LoopLayerSwitch.h"

namespace velvane::ride {
namespace {

constexpr size_t kSegmentsAhead = 6; // how far along the line the nearest point is looked for
constexpr float kTakeWithin = 2;     // metres past the foot within which the rails take the cart

struct OnLine {
    float along = 0;    // metres from the segment's start
    float distance = 0; // metres from the line
};

OnLine project(vv::Vector2 p, vv::Vector2 a, vv::Vector2 b) {
    const vv::Vector2 d = b - a;
    const float length = d.length();
    const float t = length > 0 ? std::clamp(vv::dot(p - a, d) / length, 0.0f, length) : 0.0f;
    const vv::Vector2 at = length > 0 ? a + d * (t / length) : a;
    return {t, (p - at).length()};
}

} // namespace

void LoopRails::start() {
    if (vv::GameObject* cart = engine().findWithTag("TC")) m_cart = cart->getComponent<vv::Rigidbody>();
}

void LoopRails::release() {
    m_holding = false;
    m_done = true;
}

void LoopRails::fixedUpdate() {
    vv::Rigidbody* cart = m_cart.get();
    if (!cart || line.size() < 3) return;
    const int layer = cart->gameObject().layer();
    const bool inLoop = layer == LoopLayerSwitch::kCartInLoop || layer == LoopLayerSwitch::kCartLeavingLoop;
    if (!inLoop) {
        m_holding = m_done = false; // a later run over this loop starts afresh
        return;
    }
    if (m_done) return;
    const vv::Transform& frame = transform();
    const vv::Vector3 local = frame.inverseTransformPoint(cart->position());
    const vv::Vector2 p{local.x, local.y};
    if (!m_holding) {
        // The rails take the cart just past the foot, on the road (not a cart at another loop).
        if (p.x > line[0].x || p.x < line[0].x - kTakeWithin || std::fabs(p.y - line[0].y) > kTakeWithin) return;
        m_holding = true;
        m_segment = 0;
        m_height = std::max(0.0f, p.y - line[0].y);
    }
    // The nearest point of the line a little ahead: never back, never onto the other half.
    size_t best = m_segment;
    float bestDistance = 1e9f;
    for (size_t i = m_segment; i + 1 < line.size() && i <= m_segment + kSegmentsAhead; ++i) {
        const OnLine on = project(p, line[i], line[i + 1]);
        if (on.distance < bestDistance) bestDistance = on.distance, best = i;
    }
    m_segment = best;
    if (m_segment + 2 >= line.size()) {
        release();
        return;
    }
    const vv::Vector2 a = line[m_segment], b = line[m_segment + 1], c = line[m_segment + 2];
    const vv::Vector2 along = (b - a).normalized();
    const vv::Vector2 up{along.y, -along.x}; // the road's normal, on the side the cart rides
    // Curvature from the turn to the next segment: what the road must push to keep the cart on it.
    const vv::Vector2 next = (c - b).normalized();
    const float turn = std::atan2(along.x * next.y - along.y * next.x, vv::dot(along, next));
    const float curvature = std::fabs(turn) / std::max((c - b).length(), 1e-3f);

    const vv::Vector3 alongWorld = frame.transformDirection({along.x, along.y, 0});
    const vv::Vector3 upWorld = frame.transformDirection({up.x, up.y, 0});
    const vv::Vector3 velocity = cart->velocity();
    const float speed = vv::dot(velocity, alongWorld);
    const float pressed = speed * speed * curvature - vv::dot(vv::Physics::gravity(), upWorld);
    if (speed <= 0 || pressed < 0) {
        release();
        return;
    }
    const OnLine on = project(p, a, b);
    const vv::Vector2 surface = a + along * on.along;
    const vv::Vector3 placed = frame.transformPoint({surface.x + up.x * m_height, surface.y + up.y * m_height, 0});
    cart->transform().setPositionAndRotation(placed, vv::Quaternion::lookRotation(alongWorld, upWorld));
    cart->setVelocity(alongWorld * speed);
    cart->setAngularVelocity({});
}

} // namespace velvane::ride
