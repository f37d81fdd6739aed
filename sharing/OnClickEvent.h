#pragma once
// The community menu's Play button: its parent's name "Level<k>" says which downloaded level
// it plays; LoadLevel stores k in the carrier (tag "lvl") and opens mainSceneCustomLevels. A
// button whose k misses the carrier's list (no carrier, a stale name) does nothing but log.
#include "platform/core/Component.h"

namespace velvane::ride {
class levelSelected;
}

namespace velvane::sharing {

class OnClickEvent : public vv::Behaviour<OnClickEvent> {
public:
    int level = -1;
    vv::Ref<ride::levelSelected> lvl;

    void start() override;
    void LoadLevel();

private:
    int indexFromName() const;
};

} // namespace velvane::sharing
