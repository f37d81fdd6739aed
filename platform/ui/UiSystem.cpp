/*
 * Installs the UI's raycast and screen size callbacks on construction and clears them on
 * destruction; the raycast callback keeps a reference to the engine.
 */
#include "platform/ui/UiSystem.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/detail/UiTree.h"

namespace vv {

UiSystem::UiSystem(Engine& engine, InputSystem& input) : m_input(input) {
    m_input.setUiRaycaster([&engine](Vector2 point) { return ui::raycast(engine, point); });
    m_input.setScreenSizeSource([] { return ui::screenSize(); });
}

UiSystem::~UiSystem() {
    m_input.setUiRaycaster(nullptr);
    m_input.setScreenSizeSource(nullptr);
}

} // namespace vv
