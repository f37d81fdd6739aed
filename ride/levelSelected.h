#pragma once
// The level carrier: the chosen level (and the downloaded community levels) travelling from
// the menus to the ride. It survives scene loads and exists once: a later copy destroys its
// own object when it is created.
#include <vector>

#include "builder/levelfile/CustomLevel.h"
#include "platform/core/Component.h"

namespace velvane::ride {

class levelSelected : public vv::Behaviour<levelSelected> {
public:
    static inline vv::Ref<levelSelected> instance;

    int level = 0;
    std::vector<builder::levelfile::CustomLevel> CustomLevels;

    void awake() override;
};

} // namespace velvane::ride
