#pragma once
// The menu's button that skips the new level through a rewarded video (reward number 5; the
// advert side grants it). Before its first frame it takes the registered advert service; while
// there is none, or every level is open, the button on its object stays dimmed and not
// interactable.
#include "platform/core/Component.h"

namespace velvane::common {
class AdvertService;
}

namespace velvane::ride {

class SkipLevel : public vv::Behaviour<SkipLevel> {
public:
    common::AdvertService* ads = nullptr;

    void start() override;
    void WatchAdForSkippingLevel();
};

} // namespace velvane::ride
