/*
 * The isInitialized check keeps this component and AdsInGame from initializing the service twice.
 */
#include "economy/ADInitializator.h"

#include "platform/services/RewardedAds.h"

namespace velvane::economy {

void ADInitializator::start() {
    if (!vv::RewardedAds::isInitialized()) vv::RewardedAds::initialize(gameId, false);
}

} // namespace velvane::economy
