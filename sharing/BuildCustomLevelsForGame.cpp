#include "sharing/BuildCustomLevelsForGame.h"

#include <algorithm>

#include "builder/ModuleNames.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "ride/levelSelected.h"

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

void BuildCustomLevelsForGame::BuildLevel() {
    // A carrier whose index misses its list (an empty menu, a stale index) builds nothing.
    if (!LevelParent || levelSelected < 0 || levelSelected >= static_cast<int>(customLevels.size())) {
        common::gameWarning(common::concat("no community level ", levelSelected, " among ", customLevels.size()));
        return;
    }
    const builder::levelfile::CustomLevel& level = customLevels[static_cast<size_t>(levelSelected)];
    const int count = std::min(level.AmountModules, static_cast<int>(level.modules.size()));
    for (int i = 0; i < count; ++i) {
        const builder::levelfile::CustomLevel::Module& m = level.modules[static_cast<size_t>(i)];
        const int index = FindModuleByName(m.name);
        if (index < 0) {
            common::gameLog("Don't find module with name  - " + m.name);
            continue;
        }
        vv::GameObject& clone = engine().instantiate(*modules[static_cast<size_t>(index)], m.pos,
                                                     vv::Quaternion::euler(m.rot), LevelParent.get());
        clone.setName(builder::withoutClone(clone.name()));
        common::gameLog(common::concat("module - ", i, " - placed!"));
    }
    common::gameLog("level builded");
}

int BuildCustomLevelsForGame::FindModuleByName(const std::string& name) const {
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i] && modules[i]->name().find(name) != std::string::npos) return static_cast<int>(i);
    return -1;
}

} // namespace velvane::sharing
