#pragma once
// A push button: onClick fires when the pointer is pressed and released over it while it is
// interactable (see Selectable for the states and colours).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace vv {

class Button : public Behaviour<Button, Selectable> {
public:
    UiEvent<> onClick;

    void onPointerClick(const PointerEvent& e) override;
    // Clicks it as a player would (nothing when it is not interactive).
    void press();
};

} // namespace vv
