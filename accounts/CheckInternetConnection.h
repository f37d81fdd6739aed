#pragma once
// The connectivity check: from the moment it is created, every CheckInterval seconds of
// scaled time it samples the device's network reachability and publishes the result as
// InternetIsON, showing icon while there is none. While the player plays without an account
// (RankSystem::instanse's WithoutAcc) it always reports on, icon hidden. The sampling runs for
// the life of its object, also while the component is disabled; the first result comes one
// interval after creation, so InternetIsON reads false until then.
#include "common/ConnectionCheck.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace velvane::accounts {

class CheckInternetConnection : public vv::Behaviour<CheckInternetConnection, common::ConnectionCheck> {
public:
    float CheckInterval = 1;
    vv::Ref<vv::GameObject> icon;
    bool debug = false; // kept from the scene; nothing reads it

    void awake() override;

private:
    vv::Routine sampling();
};

} // namespace velvane::accounts
