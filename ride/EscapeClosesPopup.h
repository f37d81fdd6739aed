#pragma once
// On a canvas of the menus: the Escape key (a phone's back button) closes the popup drawn on
// top, the open kit Popup under this object that comes last in drawing order.
#include "platform/core/Component.h"

namespace velvane::ride {

class EscapeClosesPopup : public vv::Behaviour<EscapeClosesPopup> {
public:
    void update() override;
};

} // namespace velvane::ride
