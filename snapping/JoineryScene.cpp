/*
 * Finds the settings component through a per-thread reference, then by searching the engine, and
 * only then by creating one. Waking always takes over the registration, while enabling only fills
 * an empty one.
 */
#include "snapping/JoineryScene.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace velvane::snapping {

JoineryScene& JoineryScene::sceneData() {
    if (JoineryScene* registered = _sharedValue.get()) return *registered;
    vv::Engine& engine = vv::Engine::current();
    if (JoineryScene* found = engine.findObjectOfType<JoineryScene>()) {
        _sharedValue = found;
        return *found;
    }
    vv::log::info("Joinery: missing sceneData ... probably never created before, creating a default sceneData and "
                  "adding to Scene");
    JoineryScene& made = engine.createObject("Joinery SceneData").addComponent<JoineryScene>();
    // Registered here as well, so the result does not depend on when the new component's awake
    // runs.
    _sharedValue = &made;
    return made;
}

void JoineryScene::awake() {
    _sharedValue = this;
    if (showDebugMessages)
        vv::log::info("*** Joinery: debug messages ENABLED (to disable this, go to Window > Joinery > Settings and "
                      "untick the 'show debug messages' option) ");
}

void JoineryScene::onEnable() {
    // A live registration wins: enabling a second instance again does not displace the first.
    if (_sharedValue) return;
    _sharedValue = this;
    if (showDebugMessages) vv::log::info("Joinery: scene settings registered again after the registration was lost");
}

} // namespace velvane::snapping
