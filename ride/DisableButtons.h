#pragma once
// The menu's guard over its online-only buttons, on the object that carries the connectivity
// check (_check). From its creation, once a second of scaled time: when the check turns on
// after being off (or at the first sample that is on), it logs in again through the
// registered rating service with the stored login and password, logging only the outcome
// (the answer carries the session key); with no stored login it skips that with one line.
// Then every entry of buttons is interactable exactly while the check is on, and the icon of
// the same index is white, opaque when on and half transparent when off. The routine runs on
// while the component is disabled.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace vv {
class Image;
}

namespace velvane::common {
class ConnectionCheck;
}

namespace velvane::ride {

class DisableButtons : public vv::Behaviour<DisableButtons> {
public:
    std::vector<vv::Ref<vv::GameObject>> buttons;
    std::vector<vv::Ref<vv::Image>> icons; // one per button
    vv::Ref<common::ConnectionCheck> _check;
    bool ISauthentificated = false;
    bool previousInternetState = false;

    void awake() override;

private:
    vv::Routine guarding();
    void reauthenticate();
    void showState(bool on);
};

} // namespace velvane::ride
