#include "ride/levelSelected.h"

#include "platform/core/Engine.h"

void levelSelected::awake() {
    if (instance && instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}
