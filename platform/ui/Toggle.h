#pragma once
// An on/off switch: a click flips isOn while interactable; onValueChanged gets the new state.
// graphic (a check mark) is enabled exactly while the toggle is on.
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace vv {

class Toggle : public Behaviour<Toggle, Selectable> {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Notifies onValueChanged when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void awake() override;
    void onPointerClick(const PointerEvent& e) override;

private:
    void showGraphic();
    bool m_isOn = true;
};

} // namespace vv
