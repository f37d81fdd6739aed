#pragma once
// Base of the joints: ties the Rigidbody on the joint's object to connectedBody (or, without
// one, to a fixed point in the world). The anchor is a point in the object's local space; the
// connected anchor is in the connected body's local space (world space without a body) and,
// with autoConfigureConnectedAnchor, is computed so that both anchors meet where the joint is
// built. The axis (local) is the joint's main axis. A joint needs a Rigidbody on its object; it
// takes effect at the next physics step after it is enabled or changed, and disabling or
// destroying it frees the bodies at once. A joint whose load exceeds breakForce (N) or
// breakTorque (N·m) breaks: it is removed and its component destroyed.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/physics/JointTypes.h"

namespace vv {

class Rigidbody;
namespace backend {
struct JointState;
}
namespace detail {
struct PhysicsAccess;
}

class Joint : public Component {
public:
    Joint();
    Joint(const Joint& other);
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void setConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return m_anchor; }
    void setAnchor(Vector3 local);
    Vector3 connectedAnchor() const { return m_connectedAnchor; }
    void setConnectedAnchor(Vector3 anchor);
    bool autoConfigureConnectedAnchor() const { return m_autoConfigure; }
    void setAutoConfigureConnectedAnchor(bool automatic);
    Vector3 axis() const { return m_axis; }
    void setAxis(Vector3 local);
    float breakForce() const { return m_breakForce; }
    void setBreakForce(float newtons);
    float breakTorque() const { return m_breakTorque; }
    void setBreakTorque(float newtonMetres);
    // Whether the two joined bodies still collide with each other (off by default).
    bool enableCollision() const { return m_enableCollision; }
    void setEnableCollision(bool enable);

    // The joint's type as the physics engine names it (its constraint class).
    virtual std::string_view physicsTypeName() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    // A setting that needs the constraint rebuilt changed (those applied every step need not call it).
    void changed();

private:
    friend struct detail::PhysicsAccess;

    Ref<Rigidbody> m_connectedBody;
    Vector3 m_anchor;
    Vector3 m_connectedAnchor;
    bool m_autoConfigure = true;
    Vector3 m_axis{1, 0, 0};
    float m_breakForce;
    float m_breakTorque;
    bool m_enableCollision = false;
    backend::JointState* m_state = nullptr; // the live world's side, owned by the world
};

} // namespace vv
