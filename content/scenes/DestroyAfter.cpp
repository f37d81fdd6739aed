/*
 * Waits a set number of seconds after its start, then destroys the object it sits on.
 */
#include "content/scenes/DestroyAfter.h"

#include "platform/core/Engine.h"

namespace velvane::content::scenes {

void DestroyAfter::start() { startRoutine(countdown()); }

vv::Routine DestroyAfter::countdown() {
    co_await vv::seconds(seconds);
    engine().destroy(gameObject());
}

} // namespace velvane::content::scenes
