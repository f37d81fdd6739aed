#pragma once
// Base of every collider: solid or trigger, enabled and disabled with the component, a surface
// material and a world bounding box. A collider whose object or a parent carries a Rigidbody
// belongs to the nearest such body: solid colliders form one compound shape with the body's
// other colliders, triggers follow the body. Without a Rigidbody above it a collider is static;
// moving its transform moves it. Setting changes take effect at the next physics step or query.
// Sizes are local and scale with the object's world scale.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Geometry.h"

namespace vv {

class Rigidbody;
namespace backend {
struct ColliderState;
}
namespace detail {
struct PhysicsAccess;
}

// Friction coefficients (0 = ice, 1 = rubber) and bounciness (0..1). Two touching surfaces use
// the average of their values.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
};

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger);
    const PhysicMaterial& material() const { return m_material; }
    void setMaterial(const PhysicMaterial& material);

    // World-space box around the shape; zero size at the object's position while disabled or
    // without a physics world.
    Bounds bounds() const;
    // The body this collider belongs to; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Order of creation; contact events are delivered sorted by it.
    uint64_t creationId() const { return m_creationId; }

    void onEnable() override;
    void onDisable() override;

protected:
    // A setting that shapes the collider changed.
    void changed();

private:
    friend struct detail::PhysicsAccess;

    bool m_isTrigger = false;
    PhysicMaterial m_material;
    uint64_t m_creationId;
    backend::ColliderState* m_state = nullptr; // the live world's side, owned by the world
};

} // namespace vv
