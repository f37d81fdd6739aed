#pragma once
// On a canvas of the menus: the Escape key (a phone's back button) closes what stands in front
// under this object, the layer opened last: an open kit Popup closes, a panel opened by
// activating it (a Modal, such as the account screen) closes as its "Close" button does.
#include "platform/core/Component.h"

namespace velvane::ride {

class EscapeClosesPopup : public vv::Behaviour<EscapeClosesPopup> {
public:
    void update() override;
};

} // namespace velvane::ride
