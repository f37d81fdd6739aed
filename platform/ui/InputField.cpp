/*
 * Edits a string from the frame's keyboard input while this field holds the engine-wide focus.
 * Each update builds a candidate text and passes it to setText, which limits it, stores it and
 * notifies on a real change. The end of editing is checked afterwards, so onEndEdit gets the last
 * characters typed.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace vv {

namespace {
// The one field with the focus, per engine.
struct Focus {
    Ref<InputField> field;
};

// Any pointer went down this frame.
bool anyPress() {
    if (Input::getMouseButtonDown(0)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::getTouch(i).phase == TouchPhase::Began) return true;
    return false;
}
} // namespace


bool InputField::isFocused() const { return engine().state<Focus>().field.get() == this; }

std::string InputField::limited(std::string text) const {
    if (characterLimit > 0) text = std::string(utf8::prefix(text, static_cast<size_t>(characterLimit)));
    return text;
}

void InputField::setText(std::string text) {
    // The limit is applied before the comparison, so typing into a full field changes nothing:
    // with limit 3, "abcd" is cut to "abc" and no event fires.
    text = limited(std::move(text));
    if (text == m_text) return;
    m_text = std::move(text);
    refreshDisplay();
    onValueChanged.invoke(m_text);
}

void InputField::setTextWithoutNotify(std::string text) {
    m_text = limited(std::move(text));
    refreshDisplay();
}

std::string InputField::displayText() const {
    if (contentType == ContentType::Password) return std::string(utf8::length(m_text), '*');
    return m_text;
}

void InputField::activateInputField() {
    if (!isInteractive() || isFocused()) return;
    Ref<InputField>& focused = engine().state<Focus>().field;
    // The previous field must give up the focus while it still holds it, because
    // deactivateInputField returns early otherwise.
    if (InputField* other = focused.get()) other->deactivateInputField();
    focused = this;
    m_focusFrame = engine().time().frameCount;
    refreshDisplay();
}

void InputField::deactivateInputField() {
    if (!isFocused()) return;
    // Focus is released before onEndEdit runs, so a handler sees the field as unfocused and a
    // nested deactivation returns at once.
    engine().state<Focus>().field = nullptr;
    refreshDisplay();
    onEndEdit.invoke(m_text);
}

void InputField::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    activateInputField();
    // Stamped here as well because activateInputField returns early on a focused field. Without
    // it, update would take a press on the field itself for a press elsewhere.
    m_focusFrame = engine().time().frameCount;
}

void InputField::onDisable() {
    Selectable::onDisable();
    deactivateInputField();
}

void InputField::update() {
    if (!isFocused()) return;
    if (!isInteractive()) {
        deactivateInputField();
        return;
    }
    // What was typed this frame counts before a press that ends the editing.
    std::string edited = m_text;
    edited += utf8::printable(Input::inputString());
    if (Input::getKeyDown(Key::Backspace)) utf8::popBack(edited);
    setText(std::move(edited));
    const bool pressedElsewhere = anyPress() && m_focusFrame != engine().time().frameCount;
    if (pressedElsewhere || Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Escape)) deactivateInputField();
}

// Runs each frame to keep the caret blinking even when the text stays the same.
void InputField::lateUpdate() { refreshDisplay(); }

void InputField::refreshDisplay() {
    if (Text* t = textComponent.get()) {
        t->text = displayText();
        // Blinks twice a second in real time.
        const bool blinkOn = std::fmod(Engine::exists() ? engine().time().unscaledTime : 0.0, 1.0) < 0.5;
        t->setCaretVisible(isFocused() && blinkOn);
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(m_text.empty());
}

} // namespace vv
