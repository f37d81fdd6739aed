#pragma once
// A one-line text entry. Pressing on it (while interactable) focuses it; while focused it takes
// the text typed each frame (Input::inputString), Backspace removes the last character, and
// Return, Escape or a press anywhere else ends the editing, which fires onEndEdit with the
// text. Every change of the text fires onValueChanged. textComponent shows the text (each
// character as '*' for Password) with a caret while focused; placeholder shows while the text
// is empty. characterLimit counts characters (0: no limit). One field has the focus at a time.
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace vv {

class Text;
class Graphic;

class InputField : public Behaviour<InputField, Selectable> {
public:
    enum class ContentType { Standard, Password };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return m_text; }
    // Cut to characterLimit; notifies onValueChanged when it changes.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // What textComponent shows: the text, or one '*' per character for Password.
    std::string displayText() const;

    bool isFocused() const;
    void activateInputField();
    void deactivateInputField();

    void lateUpdate() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;

private:
    std::string limited(std::string text) const;
    void refreshDisplay();

    std::string m_text;
    long long m_focusFrame = -1;
};

} // namespace vv
