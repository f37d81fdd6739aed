/*
 * Keeps a per-thread list of open layers, ordered by opening time and keyed by owner, which Modal
 * fills from its enable and disable callbacks.
 */
#include "platform/ui/Modal.h"

#include <algorithm>

namespace vv {

namespace {
// Parallel arrays: the same index in both describes one layer, so they must change together.
struct Layers {
    std::vector<const void*> owners;
    std::vector<GameObject*> objects;
};
Layers& layers() {
    thread_local Layers open;
    return open;
}
} // namespace

const std::vector<GameObject*>& Modal::openLayers() { return layers().objects; }

void Modal::openLayer(const void* owner, GameObject& object) {
    // Reopening moves the owner's layer to the end instead of listing it twice.
    closeLayer(owner);
    layers().owners.push_back(owner);
    layers().objects.push_back(&object);
}

void Modal::closeLayer(const void* owner) {
    Layers& l = layers();
    const auto it = std::find(l.owners.begin(), l.owners.end(), owner);
    if (it == l.owners.end()) return;
    const auto at = it - l.owners.begin();
    l.owners.erase(it);
    l.objects.erase(l.objects.begin() + at);
}

void Modal::onEnable() { openLayer(this, gameObject()); }
void Modal::onDisable() { closeLayer(this); }
Modal::~Modal() { closeLayer(this); }

} // namespace vv
