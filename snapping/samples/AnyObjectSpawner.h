#pragma once
// Sample: SpawnToMouse clones the template and holds the clone under the pointer, at
// distanceToSpawnAt metres from the camera, until the first mouse button goes down.
#include "platform/core/Component.h"

namespace velvane::snapping {

class AnyObjectSpawner : public vv::Behaviour<AnyObjectSpawner> {
public:
    vv::Ref<vv::GameObject> prefabToSpawn;
    float distanceToSpawnAt = 100;

    void SpawnToMouse();
    void update() override;

private:
    vv::Ref<vv::GameObject> m_held;
};

// The warning of a spawner asked to spawn while it still holds a piece.
inline constexpr const char* kSpawnerBusy =
    "Can't spawn something; there's a spawned piece attached to the mouse. Click somewhere to finish placing, then "
    "you can spawn a new thing";

} // namespace velvane::snapping
