#pragma once
// The seam to the rewarded-video adverts: the advert component registers one implementation;
// while none is registered the buttons that need it stay dimmed. A video asked for with a
// reward number grants that reward itself once it has been watched to the end.
#include "common/ServiceSlot.h"

namespace velvane::common {

class AdvertService : public ServiceSlot<AdvertService> {
public:
    // The reward numbers the game asks for.
    static constexpr int kSkipLevelReward = 5;
    // A skip stores "cur_level" + 1: past the last built-in level (index 29) there is none.
    static constexpr int kLastSkippableLevel = 29;

    virtual ~AdvertService() = default;
    virtual void ShowRewardedVideo(int reward) = 0;
};

} // namespace velvane::common
