/*
 * Keeps the interactable, pressed and hovered flags and reduces them to one tint on the target
 * graphic. The handlers change their flag first and then call applyState, which picks the colour
 * from scratch.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace vv {

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
    applyState();
}

void Selectable::setInteractable(bool interactable) {
    if (m_interactable == interactable) return;
    m_interactable = interactable;
    // Only the press is dropped. The hover stays, so switching the control back on under the
    // pointer shows the highlight at once.
    if (!interactable) m_pressed = false;
    applyState();
}

bool Selectable::isInteractive() const { return m_interactable && isActiveAndEnabled(); }

void Selectable::onDisable() {
    m_pressed = false;
    m_hovered = false;
    applyState();
}

void Selectable::onPointerEnter(const PointerEvent&) {
    m_hovered = true;
    applyState();
}

void Selectable::onPointerExit(const PointerEvent&) {
    m_hovered = false;
    applyState();
}

void Selectable::onPointerDown(const PointerEvent&) {
    m_pressed = isInteractive();
    applyState();
}

void Selectable::onPointerUp(const PointerEvent&) {
    m_pressed = false;
    applyState();
}

void Selectable::applyState() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    // The first match wins: a control both pressed and hovered shows the pressed colour.
    if (!m_interactable)
        graphic->setStateTint(colors.disabled);
    else if (m_pressed)
        graphic->setStateTint(colors.pressed);
    else if (m_hovered)
        graphic->setStateTint(colors.highlighted);
    else
        graphic->setStateTint(colors.normal);
}

} // namespace vv
