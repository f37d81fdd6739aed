/*
 * Stores the on/off state and mirrors it in the check graphic. Clicks and setIsOn share one path,
 * which stores and shows the state before notifying listeners.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace vv {

void Toggle::awake() {
    Selectable::awake();
    showGraphic();
}

void Toggle::setIsOn(bool on) {
    if (m_isOn == on) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(m_isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    m_isOn = on;
    showGraphic();
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractive()) setIsOn(!m_isOn);
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(m_isOn);
}

} // namespace vv
