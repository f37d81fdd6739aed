/*
 * Clones a level's modules under a parent, in the record's order, looking each template up by part
 * of its name; a failed lookup costs only that module.
 */
#include "sharing/PlaceModules.h"

#include <algorithm>

#include "builder/ModuleNames.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"

namespace velvane::sharing {

int findModuleByName(const std::vector<vv::Ref<vv::GameObject>>& modules, const std::string& name) {
    // Catalogue order decides between several matches: "Road" takes "RoadLong" if that comes
    // before "Road". Null entries are passed over.
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i] && modules[i]->name().find(name) != std::string::npos) return static_cast<int>(i);
    return -1;
}

void placeModules(vv::Engine& engine, const common::CustomLevel& level,
                  const std::vector<vv::Ref<vv::GameObject>>& modules, vv::GameObject& parent) {
    // The stated amount is capped by the entries really present: 10 stated with 7 entries places
    // 7, and a negative amount places none.
    const int count = std::min(level.AmountModules, static_cast<int>(level.modules.size()));
    for (int i = 0; i < count; ++i) {
        const common::CustomLevel::Module& m = level.modules[static_cast<size_t>(i)];
        const int index = findModuleByName(modules, m.name);
        if (index < 0) {
            common::gameLog("Don't find module with name  - " + m.name);
            continue;
        }
        vv::GameObject& clone =
            engine.instantiate(*modules[static_cast<size_t>(index)], m.pos, vv::Quaternion::euler(m.rot), &parent);
        clone.setName(builder::withoutClone(clone.name()));
        common::gameLog(common::concat("module - ", i, " - placed!"));
    }
}

} // namespace velvane::sharing
