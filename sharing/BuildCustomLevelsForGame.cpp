/*
 * Takes the chosen index and the level list from the object tagged "lvl" into its own fields, then
 * has placeModules build that one entry. Since BuildLevel works on these copies, the carrier's
 * list may change afterwards without touching the level.
 */
#include "sharing/BuildCustomLevelsForGame.h"

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "ride/levelSelected.h"
#include "sharing/PlaceModules.h"

namespace velvane::sharing {

void BuildCustomLevelsForGame::awake() {
    const vv::GameObject* carrier = engine().findWithTag("lvl");
    const ride::levelSelected* carried = carrier ? carrier->getComponent<ride::levelSelected>() : nullptr;
    if (!carried) {
        common::gameLog("level script NOT found");
        return;
    }
    levelSelected = carried->level;
    customLevels = carried->CustomLevels;
    BuildLevel();
}

// Reads only this object's fields, so they must be filled first. Nothing here clears LevelParent,
// so a second call would add to what the first one placed.
void BuildCustomLevelsForGame::BuildLevel() {
    // A carrier whose index misses its list (an empty menu, a stale index) builds nothing.
    if (!LevelParent || levelSelected < 0 || levelSelected >= static_cast<int>(customLevels.size())) {
        common::gameWarning(common::concat("no community level ", levelSelected, " among ", customLevels.size()));
        return;
    }
    placeModules(engine(), customLevels[static_cast<size_t>(levelSelected)], modules, *LevelParent);
    common::gameLog("level builded");
}

int BuildCustomLevelsForGame::FindModuleByName(const std::string& name) const {
    return findModuleByName(modules, name);
}

} // namespace velvane::sharing
