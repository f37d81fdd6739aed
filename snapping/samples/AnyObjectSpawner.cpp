/*
 * Lets the pointer carry one clone at a time: SpawnToMouse refuses while m_held is set, and update
 * moves the clone each frame until a click empties m_held, leaving the clone where the last frame
 * put it.
 */
#include "snapping/samples/AnyObjectSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace velvane::snapping {

void AnyObjectSpawner::SpawnToMouse() {
    if (m_held) {
        vv::log::warning(kSpawnerBusy);
        return;
    }
    if (prefabToSpawn) m_held = &engine().instantiate(*prefabToSpawn);
}

void AnyObjectSpawner::update() {
    if (!m_held) return;
    if (vv::Input::getMouseButtonDown(0)) {
        m_held.reset();
        return;
    }
    if (const vv::Camera* cam = vv::Camera::main()) {
        const vv::Vector2 at = vv::Input::mousePosition();
        m_held->transform().setPosition(cam->screenToWorldPoint({at.x, at.y, distanceToSpawnAt}));
    }
}

} // namespace velvane::snapping
