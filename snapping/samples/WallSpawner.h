#pragma once
// Sample: every secondsPerSpawn seconds (scaled time) clones the template at spawnLocation and
// gives the clone a rigid body when it has none.
#include "platform/core/Component.h"

namespace velvane::snapping {

class WallSpawner : public vv::Behaviour<WallSpawner> {
public:
    vv::Ref<vv::GameObject> prefabToSpawn;
    vv::Ref<vv::GameObject> spawnLocation;
    float secondsPerSpawn = 3;
    double lastSpawnTime = -1000;

    void update() override;
};

} // namespace velvane::snapping
