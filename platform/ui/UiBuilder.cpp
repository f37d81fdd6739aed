/*
 * Assembles ready-made controls from plain objects, RectTransforms, graphics and control
 * components. The local helpers create a named child that is either placed or stretched, and the
 * make functions add the graphics and then wire the control's references to them. Colours and the
 * default font size are copied from the shared theme while building, so a later theme change does
 * not reach existing objects.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/AnimatedButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace vv::ui {

namespace {

GameObject& child(GameObject& parent, std::string name, Placement at) {
    GameObject& o = parent.scene().createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().place(at.anchor, at.size, at.position);
    return o;
}

// The same margin is kept on all four sides; a caller that needs uneven insets calls stretch again
// on the result.
GameObject& stretched(GameObject& parent, std::string name, float margin = 0) {
    GameObject& o = parent.scene().createObject(std::move(name), &parent);
    o.addComponent<RectTransform>().stretch(margin, margin, margin, margin);
    return o;
}

Text& label(GameObject& parent, std::string name, std::string text, TextAnchor alignment, Color color, float margin) {
    GameObject& o = stretched(parent, std::move(name), margin);
    Text& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = theme().fontSize;
    t.alignment = alignment;
    t.color = color;
    // Labels let the pointer through, so the hit lands on the graphic behind them.
    t.raycastTarget = false;
    return t;
}

// B is the button component to add; it needs an onClick event that accepts listeners.
template <class B>
B& button(GameObject& parent, std::string name, std::string text, Placement at, std::function<void()> onClick) {
    GameObject& o = child(parent, std::move(name), at);
    // The Image goes on before the control, because Selectable::awake looks for a Graphic on the
    // same object when no target is set.
    o.addComponent<Image>().color = theme().buttonColor;
    B& b = o.addComponent<B>();
    label(o, "Text", std::move(text), TextAnchor::MiddleCenter, theme().textColor, 4);
    // An empty function is never registered, since calling one would throw.
    if (onClick) b.onClick.addListener(std::move(onClick));
    return b;
}

} // namespace

// Needs a current engine. The result is a reference to the engine's own state, so writing to it
// changes what later calls build with.
Theme& theme() { return Engine::current().state<Theme>(); }

Canvas& makeCanvas(Scene& scene, std::string name, int sortingOrder, Vector2 referenceResolution) {
    // Created without a parent, unlike everything else built here.
    GameObject& o = scene.createObject(std::move(name));
    o.addComponent<RectTransform>().stretch();
    Canvas& c = o.addComponent<Canvas>();
    c.sortingOrder = sortingOrder;
    c.referenceResolution = referenceResolution;
    return c;
}

Image& makePanel(GameObject& parent, std::string name, Color color, float margin) {
    Image& i = stretched(parent, std::move(name), margin).addComponent<Image>();
    i.color = color;
    return i;
}

Image& makeImage(GameObject& parent, std::string name, Color color, Placement at) {
    Image& i = child(parent, std::move(name), at).addComponent<Image>();
    i.color = color;
    return i;
}

Text& makeText(GameObject& parent, std::string name, std::string text, Placement at, TextAnchor alignment,
               int fontSize) {
    Text& t = child(parent, std::move(name), at).addComponent<Text>();
    t.text = std::move(text);
    t.alignment = alignment;
    // Zero, the default argument, or a negative size means the theme's size.
    t.fontSize = fontSize > 0 ? fontSize : theme().fontSize;
    t.color = theme().textColor;
    t.raycastTarget = false;
    return t;
}

Button& makeButton(GameObject& parent, std::string name, std::string label, Placement at,
                   std::function<void()> onClick) {
    return button<Button>(parent, std::move(name), std::move(label), at, std::move(onClick));
}

AnimatedButton& makeAnimatedButton(GameObject& parent, std::string name, std::string label, Placement at,
                                   std::function<void()> onClick) {
    return button<AnimatedButton>(parent, std::move(name), std::move(label), at, std::move(onClick));
}

Toggle& makeToggle(GameObject& parent, std::string name, std::string text, bool isOn, Placement at) {
    GameObject& o = child(parent, std::move(name), at);
    // The box is a square as high as the toggle. At height 40 it is 40 by 40, the check mark inset
    // by 8 leaves 24 by 24, and the label starts at 48.
    const float box = at.size.y;
    GameObject& background = o.scene().createObject("Background", &o);
    background.addComponent<RectTransform>().place({0, 0.5f}, {box, box});
    Image& backgroundImage = background.addComponent<Image>();
    backgroundImage.color = theme().fieldColor;
    GameObject& check = stretched(background, "Checkmark", box * 0.2f);
    Image& checkImage = check.addComponent<Image>();
    checkImage.color = theme().buttonColor;
    checkImage.raycastTarget = false;
    Text& t = label(o, "Label", std::move(text), TextAnchor::MiddleLeft, theme().textColor, 0);
    // Replaces the full stretch that label gave it, keeping the box and a gap of 8 units free.
    t.gameObject().getComponent<RectTransform>()->stretch(box + 8, 0, 0, 0);
    t.raycastTarget = true; // a press on the label flips the toggle too
    Toggle& toggle = o.addComponent<Toggle>();
    // Set by hand because the Image sits on the child, where the search in Selectable::awake does
    // not look.
    toggle.targetGraphic = &backgroundImage;
    toggle.graphic = &checkImage;
    // Must follow the graphic assignment: the toggle starts on, and without the reference an
    // initial off state could not hide the check mark. No event is sent for the starting state.
    toggle.setIsOnWithoutNotify(isOn);
    return toggle;
}

Slider& makeSlider(GameObject& parent, std::string name, float minValue, float maxValue, float value, Placement at) {
    GameObject& o = child(parent, std::move(name), at);
    GameObject& background = stretched(o, "Background");
    // Insets the track by 30% of the height at top and bottom: a slider 40 high gets a strip 16
    // high.
    background.getComponent<RectTransform>()->stretch(0, at.size.y * 0.3f, 0, at.size.y * 0.3f);
    background.addComponent<Image>().color = theme().trackColor;
    GameObject& fillArea = stretched(o, "Fill Area");
    // Same inset as the background, so the fill, whose anchors are fractions of this area, lines
    // up with the track.
    fillArea.getComponent<RectTransform>()->stretch(0, at.size.y * 0.3f, 0, at.size.y * 0.3f);
    GameObject& fill = stretched(fillArea, "Fill");
    fill.addComponent<Image>().color = theme().fillColor;
    GameObject& handleArea = stretched(o, "Handle Slide Area");
    GameObject& handle = handleArea.scene().createObject("Handle", &handleArea);
    RectTransform& handleRect = handle.addComponent<RectTransform>();
    // The slider sets both horizontal anchors to the same point and stretches the handle
    // vertically. The width is therefore this number and the height is that of the area, which
    // makes the handle square.
    handleRect.sizeDelta = {at.size.y, 0};
    Image& handleImage = handle.addComponent<Image>();
    handleImage.color = Color::white();
    Slider& slider = o.addComponent<Slider>();
    // The references come before the range and value, because each setter below moves the fill and
    // handle through them.
    slider.fillRect = fill.getComponent<RectTransform>();
    slider.handleRect = &handleRect;
    slider.targetGraphic = &handleImage;
    // The default range is 0 to 1, so the value shifts on the way: for a range of 10 to 20 it is
    // clamped to 1 here, to 10 by the next call, and only then set. No listener can be attached
    // yet, so these steps go unheard.
    slider.setMinValue(minValue);
    slider.setMaxValue(maxValue);
    slider.setValueWithoutNotify(value);
    return slider;
}

InputField& makeInputField(GameObject& parent, std::string name, std::string placeholder, Placement at,
                           bool password) {
    GameObject& o = child(parent, std::move(name), at);
    o.addComponent<Image>().color = theme().fieldColor;
    // The hint and the typed text share the same rectangle and margin, so they take the same place
    // in the field.
    Text& hint = label(o, "Placeholder", std::move(placeholder), TextAnchor::MiddleLeft, theme().placeholderColor, 8);
    Text& shown = label(o, "Text", "", TextAnchor::MiddleLeft, theme().fieldTextColor, 8);
    // Text places its caret from the width of the whole string as one line, which wrapping would
    // upset.
    shown.wrap = false;
    InputField& field = o.addComponent<InputField>();
    field.textComponent = &shown;
    field.placeholder = &hint;
    if (password) field.contentType = InputField::ContentType::Password;
    return field;
}

ScrollRect& makeScrollView(GameObject& parent, std::string name, Vector2 contentSize, Placement at) {
    GameObject& o = child(parent, std::move(name), at);
    o.addComponent<Image>().color = theme().trackColor;
    GameObject& viewport = stretched(o, "Viewport");
    viewport.addComponent<RectMask>();
    GameObject& content = viewport.scene().createObject("Content", &viewport);
    RectTransform& contentRect = content.addComponent<RectTransform>();
    // The anchors span the viewport's top edge and the pivot is at the top, so the content hangs
    // down from there and extra height goes downward.
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    // With stretched anchors the width here is a difference: content 600 wide in a view of 400
    // gets 200. The vertical anchors coincide, so the height is given in full.
    contentRect.sizeDelta = {contentSize.x - at.size.x, contentSize.y};
    ScrollRect& scroll = o.addComponent<ScrollRect>();
    scroll.viewport = viewport.getComponent<RectTransform>();
    scroll.content = &contentRect;
    // Sideways scrolling is on only when the content is wider than the view; vertical keeps its
    // default, on.
    scroll.horizontal = contentSize.x > at.size.x;
    return scroll;
}

Popup& makePopup(GameObject& parent, std::string name, Color color, Placement at, bool open) {
    GameObject& o = child(parent, std::move(name), at);
    // Made inactive before the components go on, so the popup is complete by the time open is
    // called.
    o.setActive(false);
    o.addComponent<Image>().color = color;
    Popup& popup = o.addComponent<Popup>();
    if (open) popup.open();
    return popup;
}

} // namespace vv::ui
