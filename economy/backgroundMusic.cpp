/*
 * Lets one object outlive scene loads: a copy that finds another not yet destroyed removes itself,
 * otherwise it becomes permanent.
 */
#include "economy/backgroundMusic.h"

#include "platform/core/Engine.h"

namespace velvane::economy {

void backgroundMusic::start() {
    for (backgroundMusic* other : engine().findObjectsOfType<backgroundMusic>())
        if (other != this && !other->gameObject().isDestroyed()) {
            engine().destroy(gameObject());
            return;
        }
    engine().dontDestroyOnLoad(gameObject());
}

} // namespace velvane::economy
