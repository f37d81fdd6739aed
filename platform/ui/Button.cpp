/*
 * Routes pointer clicks and scripted presses through one isInteractive check.
 */
#include "platform/ui/Button.h"

namespace vv {

void Button::onPointerClick(const PointerEvent&) { press(); }

void Button::press() {
    if (isInteractive()) onClick.invoke();
}

} // namespace vv
