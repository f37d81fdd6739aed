/*
 * Keeps one carrier across scene loads: the first to awake claims instance, and a later one
 * destroys its own object and leaves the first in place.
 */
#include "ride/levelSelected.h"

#include "platform/core/Engine.h"

namespace velvane::ride {

void levelSelected::awake() {
    if (instance && instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

levelSelected& levelSelected::carry(vv::Engine& engine, int level) {
    vv::GameObject& carrier = engine.createObject("levelSelected");
    carrier.setTag("lvl");
    levelSelected& carried = carrier.addComponent<levelSelected>();
    carried.level = level;
    return carried;
}

} // namespace velvane::ride
