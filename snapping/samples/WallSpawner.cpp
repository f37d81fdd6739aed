/*
 * Clones on a timer; the start value -1000 lets the first clone come at once with the default
 * interval.
 */
#include "snapping/samples/WallSpawner.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace velvane::snapping {

void WallSpawner::update() {
    const double now = engine().time().time;
    if (!(now - lastSpawnTime > secondsPerSpawn) || !prefabToSpawn) return;
    // Counting from now, not from the due time, means a long frame yields one clone, not several.
    lastSpawnTime = now;
    const vv::Transform& at = spawnLocation ? spawnLocation->transform() : transform();
    vv::GameObject& clone = engine().instantiate(*prefabToSpawn, at.position(), at.rotation());
    if (!clone.getComponent<vv::Rigidbody>()) clone.addComponent<vv::Rigidbody>();
}

} // namespace velvane::snapping
