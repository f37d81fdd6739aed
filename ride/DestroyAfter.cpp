/*
 * Starts one countdown that reads seconds as it begins, so changing seconds afterwards does not
 * move the destruction.
 */
#include "ride/DestroyAfter.h"

#include "platform/core/Engine.h"

namespace velvane::ride {

void DestroyAfter::start() { startRoutine(countdown()); }

vv::Routine DestroyAfter::countdown() {
    co_await vv::seconds(seconds);
    engine().destroy(gameObject());
}

} // namespace velvane::ride
