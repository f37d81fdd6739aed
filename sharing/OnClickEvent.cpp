/*
 * Takes a level index from the parent's name and, on a press, passes it to the carrier found at
 * start before loading the ride scene.
 */
#include "sharing/OnClickEvent.h"

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "ride/levelSelected.h"

namespace velvane::sharing {

void OnClickEvent::start() {
    if (vv::GameObject* carrier = engine().findWithTag("lvl")) lvl = carrier->getComponent<ride::levelSelected>();
    level = indexFromName();
}

int OnClickEvent::indexFromName() const {
    const vv::GameObject* parent = gameObject().parent();
    const std::string name = parent ? parent->name() : "";
    // The length limits leave one to nine digits, so k cannot overflow an int: "Level12" gives 12,
    // "Level" alone gives -1.
    if (name.size() <= 5 || name.rfind("Level", 0) != 0 || name.size() > 14) return -1;
    int k = 0;
    for (size_t i = 5; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        k = k * 10 + (name[i] - '0');
    }
    return k;
}

void OnClickEvent::LoadLevel() {
    // Read again at the press, so a parent renamed after start still counts.
    level = indexFromName();
    if (!lvl || level < 0 || level >= static_cast<int>(lvl->CustomLevels.size())) {
        common::gameWarning(common::concat("community: no level ", level, " to play"));
        return;
    }
    lvl->level = level;
    engine().loadScene("mainSceneCustomLevels");
}

} // namespace velvane::sharing
