#pragma once
// Base of the controls a player operates (Button, Toggle, Slider, InputField): the
// interactable switch and the state colours put on the target graphic (the graphic on the
// same object unless set). A control that is not interactable, disabled or inactive still
// catches the pointer (nothing behind it reacts) but ignores it and shows disabledColor.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/UiControl.h"

namespace vv {

class Graphic;
struct PointerEvent;

struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public UiControl {
public:
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    // Interactable, enabled and active: pointer input counts.
    bool isInteractive() const;
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }

    void awake() override;
    void onEnable() override { applyState(); }
    void onDisable() override;
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

protected:
    // Puts the state colour on the target graphic; controls call it after their own changes.
    void applyState();

private:
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace vv
