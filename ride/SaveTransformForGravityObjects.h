#pragma once
// A loose physics prop: frozen (no gravity, kinematic) while a level is being built, live
// when it is ridden; the builder can put it back where it stood and switch it.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace vv {
class Rigidbody;
}

namespace velvane::ride {

class SessionManager;

class SaveTransformForGravityObjects : public vv::Behaviour<SaveTransformForGravityObjects> {
public:
    vv::Vector3 pos;
    vv::Vector3 rot;
    vv::Ref<vv::Rigidbody> rg;
    vv::Ref<SessionManager> sm;

    void awake() override;
    void start() override;
    void SwitchGravity(bool state);

private:
    bool inBuilder() const;
    void setLive(bool live);
};

} // namespace velvane::ride
