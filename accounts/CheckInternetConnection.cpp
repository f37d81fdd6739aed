/*
 * A routine started in awake loops without end and folds the device's reachability and the account
 * mode into one flag, which LoginSign polls.
 */
#include "accounts/CheckInternetConnection.h"

#include "accounts/RankSystem.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"

namespace velvane::accounts {

void CheckInternetConnection::awake() { startRoutine(sampling()); }

vv::Routine CheckInternetConnection::sampling() {
    for (;;) {
        co_await vv::seconds(CheckInterval);
        // Read afresh on each pass, because instanse can still be null and LoginSign switches
        // WithoutAcc while the scene runs.
        const bool withoutAcc = RankSystem::instanse && RankSystem::instanse->WithoutAcc;
        InternetIsON = withoutAcc || vv::network::reachability() != vv::NetworkReachability::NotReachable;
        if (icon) icon->setActive(!InternetIsON);
    }
}

} // namespace velvane::accounts
