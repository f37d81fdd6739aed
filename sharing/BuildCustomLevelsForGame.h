#pragma once
// The community ride's level: clones the carrier's chosen record module by module under
// LevelParent at the stored world poses (the scale stays the template's), each template the
// first of `modules` whose name contains the stored name. Built once, when its object wakes,
// before the ride manager takes the carrier's records. Main thread.
#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "platform/core/Component.h"

namespace velvane::sharing {

class BuildCustomLevelsForGame : public vv::Behaviour<BuildCustomLevelsForGame> {
public:
    std::vector<common::CustomLevel> customLevels;
    int levelSelected = 0;
    std::vector<vv::Ref<vv::GameObject>> modules;
    vv::Ref<vv::GameObject> LevelParent;

    void awake() override;

    void BuildLevel();
    int FindModuleByName(const std::string& name) const;
};

} // namespace velvane::sharing
