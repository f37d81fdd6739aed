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

} // namespace velvane::ride
