#pragma once
// The menu's welcome panel: it opens (a kit Popup, panel) before the first frame until the
// player confirms it once; Confirm stores "InfoViewedNew" 1 and closes it. Closing it any other
// way (Escape) leaves it to open again on the next start.
#include "platform/core/Component.h"

namespace vv {
class Popup;
}

namespace velvane::ride {

class InfoPanel : public vv::Behaviour<InfoPanel> {
public:
    vv::Ref<vv::Popup> panel;

    void start() override;
    void Confirm();
};

} // namespace velvane::ride
