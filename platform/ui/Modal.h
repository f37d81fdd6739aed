#pragma once
// A panel that stands in front while it is open (active and enabled): it and everything below
// it draw after the rest of the canvases up to its own canvas's sortingOrder, the one opened
// last on top, and the pointer reaches nothing behind it, wherever it was built in the tree.
// Popups stand in front by themselves; add this to a panel that is opened by activating it.
#include <vector>

#include "platform/core/Component.h"

namespace vv {

class GameObject;

class Modal : public Behaviour<Modal> {
public:
    void onEnable() override;
    void onDisable() override;
    ~Modal() override;

    // The objects standing in front on this thread, the earliest opened first. A Popup's own
    // entry stands for its dimmed background too.
    static const std::vector<GameObject*>& openLayers();
    static void openLayer(const void* owner, GameObject& object);
    static void closeLayer(const void* owner);
};

} // namespace vv
