/*
 * Drives the UI controls as a user would, with pointer, wheel, text and key input at screen
 * positions, and checks their values, their listeners and what they show. The fixture provides the
 * engine, a canvas and the input queue; queued input is seen by the controls once frames() has
 * run. Positions are in pixels with y growing upward, and a control placed without an offset is
 * centered on (640, 360). Many expected numbers follow from that center and the control's size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace vv;
using namespace vv::testing;

namespace {

// Stands for an object in the world behind the UI and counts the presses that reach it.
class PressCounter : public Behaviour<PressCounter> {
public:
    int downs = 0;
    void onPointerDown(const PointerEvent&) override { ++downs; }
};

TEST_F(UiFixture, ClickOnAButtonCallsItsListenersOnlyWhileInteractable) {
    int clicks = 0;
    Button& button = ui::makeButton(canvas.gameObject(), "Play", "Play", {{200, 60}, {0, -100}}, [&] { ++clicks; });
    // The offset (0, -100) from the canvas center (640, 360) gives (640, 260). The button
    // therefore spans y 230..290, and the later click at y 360 misses it.
    const Vector2 at = button.gameObject().getComponent<RectTransform>()->screenCenter();
    EXPECT_EQ(at, (Vector2{640, 260}));
    click(at);
    EXPECT_EQ(clicks, 1);
    click({640, 360}); // beside it
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    click(at);
    EXPECT_EQ(clicks, 1) << "a button that is not interactable ignores the click";
    const Color dimmed = button.gameObject().getComponent<Image>()->drawColor();
    EXPECT_LT(dimmed.a, 1.0f) << "and is drawn dimmed";

    // Interactable is restored before the component is disabled, so the last click tests the
    // enabled flag alone.
    button.setInteractable(true);
    button.setEnabled(false);
    click(at);
    EXPECT_EQ(clicks, 1) << "a disabled button ignores it too";
}

TEST_F(UiFixture, ReleasingAwayFromTheButtonIsNoClick) {
    int clicks = 0;
    Button& button = ui::makeButton(canvas.gameObject(), "B", "B", {{200, 60}}, [&] { ++clicks; });
    // The press lands on the button and only the release is elsewhere, so a click needs both ends
    // on the button.
    drag(button.gameObject().getComponent<RectTransform>()->screenCenter(), {100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, TopmostOfOverlappingButtonsTakesTheClick) {
    std::vector<std::string> clicked;
    ui::makeButton(canvas.gameObject(), "Under", "", {{200, 60}}, [&] { clicked.push_back("under"); });
    ui::makeButton(canvas.gameObject(), "Over", "", {{200, 60}, {50, 0}}, [&] { clicked.push_back("over"); });
    // "Under" spans x 540..740 and "Over" 590..790, so x 640 lies on both and x 560 on the first
    // alone. With equal canvases the later sibling is on top.
    click({640, 360});
    click({560, 360}); // only the first one is there
    Canvas& top = ui::makeCanvas(engine.activeScene(), "Top", 1);
    ui::makeButton(top.gameObject(), "High", "", {{200, 60}, {-50, 0}}, [&] { clicked.push_back("high"); });
    // A later canvas in the hierarchy but a lower sorting order stays below.
    Canvas& low = ui::makeCanvas(engine.activeScene(), "Low", -1);
    // Now x 560 lies on "High" (490..690), "Under" and "Low", and the canvas with the highest
    // order wins. At x 700 "High" has ended, so "Over" takes the click ahead of "Under" and "Low".
    ui::makeButton(low.gameObject(), "Low", "", {{200, 60}}, [&] { clicked.push_back("low"); });
    click({560, 360});
    click({700, 360});
    EXPECT_EQ(clicked, (std::vector<std::string>{"over", "under", "high", "over"}));
}

TEST_F(UiFixture, UiCoversCollidersAndReportsThePointerOverIt) {
    GameObject& world = engine.createObject("Cube");
    PressCounter& counter = world.addComponent<PressCounter>();
    // The picker returns the cube for every position, so only the UI can keep a press from
    // reaching it.
    input.setColliderPicker([&](Vector2) { return &world; });
    ui::makePanel(canvas.gameObject(), "Panel", Color::gray()).rectTransform()->place({0, 0}, {300, 300});
    Text& label = ui::makeText(canvas.gameObject(), "Label", "not a target", {{300, 100}, {0, 300}});

    // The move is only queued; a frame has to run before isPointerOverUI can answer for the new
    // position.
    input.queuePointerMove({100, 100});
    frames();
    EXPECT_TRUE(Input::isPointerOverUI());
    click({100, 100});
    EXPECT_EQ(counter.downs, 0) << "the panel takes the press";

    input.queuePointerMove({900, 100});
    frames();
    EXPECT_FALSE(Input::isPointerOverUI());
    click({900, 100});
    EXPECT_EQ(counter.downs, 1) << "away from the UI the press reaches the collider's object";

    const Vector2 onLabel = label.rectTransform()->screenCenter();
    input.queuePointerMove(onLabel);
    frames();
    EXPECT_FALSE(Input::isPointerOverUI()) << "a text that is no raycast target lets the pointer through";
}

TEST_F(UiFixture, SliderFollowsTheDragAndTellsItsListeners) {
    Slider& slider = ui::makeSlider(canvas.gameObject(), "Volume", 0, 10, 0, {{400, 30}});
    std::vector<float> seen;
    slider.onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // The slider spans x 440..840.
    drag({540, 360}, {740, 360});
    // Pressing at x 540 is 100 of 400 pixels along, a quarter of the range 0..10, hence 2.5.
    // Releasing at x 740 is 300 of 400, hence 7.5.
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.front(), 2.5f) << "pressing sets the value under the pointer";
    EXPECT_FLOAT_EQ(seen.back(), 7.5f);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.75f) << "the fill shows the value";

    drag({740, 360}, {2000, 360});
    EXPECT_FLOAT_EQ(slider.value(), 10.0f) << "dragging past the end clamps";

    // The value is 10 here, already whole, so switching to whole numbers reports no change. Then
    // 3.4 rounds to 3 and is told, while 3.2 rounds to the same 3 and is not.
    seen.clear();
    slider.setWholeNumbers(true);
    slider.setValue(3.4f);
    slider.setValue(3.2f);
    EXPECT_EQ(seen, (std::vector<float>{3.0f})) << "whole numbers round, and an unchanged value is no change";
    slider.setMaxValue(2);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    EXPECT_EQ(seen.back(), 2.0f) << "a smaller range clamps the value and says so";
}

TEST_F(UiFixture, InputFieldTakesTypedTextAndMasksPasswords) {
    InputField& login = ui::makeInputField(canvas.gameObject(), "Login", "Login", {{300, 40}, {0, 50}});
    // The final true makes this a password field: text() keeps what was typed while the text
    // component shows asterisks.
    InputField& password = ui::makeInputField(canvas.gameObject(), "Password", "Password", {{300, 40}, {0, -50}}, true);
    password.characterLimit = 6;
    std::vector<std::string> ended;
    login.onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });

    // Sent before any field is clicked. None of it may turn up later in the login field.
    input.queueText("ignored, nothing has the focus");
    frames();
    click(login.rectTransform()->screenCenter());
    EXPECT_TRUE(login.isFocused());
    input.queueText("Иван");
    input.queueText("x");
    frames();
    // Removes the "x" typed a frame earlier and must leave the Cyrillic letters before it whole.
    // The key is also released, so it does not stay held for the steps that follow.
    input.queueKey(Key::Backspace, true);
    input.queueKey(Key::Backspace, false);
    frames(2);
    EXPECT_EQ(login.text(), "Иван");
    EXPECT_EQ(login.textComponent->text, "Иван");

    click(password.rectTransform()->screenCenter());
    EXPECT_EQ(ended, (std::vector<std::string>{"Иван"})) << "pressing elsewhere ends the editing";
    EXPECT_TRUE(password.isFocused());
    // Nine characters in 15 bytes, because each Cyrillic letter takes two bytes in UTF-8. The
    // limit of 6 keeps the six letters, which are 12 bytes, and drops the digits.
    input.queueText("пароль123");
    frames();
    EXPECT_EQ(password.text(), "пароль") << "the limit counts characters, not bytes";
    EXPECT_EQ(password.textComponent->text, "******");
    EXPECT_FALSE(password.placeholder->enabled());

    input.queueKey(Key::Return, true);
    frames();
    EXPECT_FALSE(password.isFocused());
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsMark) {
    Toggle& toggle = ui::makeToggle(canvas.gameObject(), "isMan", "Male", false, {{200, 40}});
    std::vector<bool> seen;
    toggle.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(toggle.graphic->enabled());
    // The box is a child object of the toggle, so this click has to find its way from the child to
    // the toggle that owns it.
    const Vector2 box = toggle.gameObject().find("Background")->getComponent<RectTransform>()->screenCenter();
    click(box);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(toggle.graphic->enabled());
    click(toggle.rectTransform()->screenCenter());
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "a click on the label flips it too";
}

TEST_F(UiFixture, ScrollViewScrollsByDragAndWheelAndTakesTheClickFromItsButton) {
    // Content 1000 high in a view 200 high can scroll from 0 to 800, the two limits checked at the
    // end.
    ScrollRect& view = ui::makeScrollView(canvas.gameObject(), "List", {300, 1000}, {{300, 200}});
    int clicks = 0;
    GameObject& content = view.content->gameObject();
    // Placed at the top of the content, so the drag that begins at (640, 400) starts on this
    // button.
    ui::makeButton(content, "Row", "Row", {{280, 180}, {0, -10}, {0.5f, 1}}, [&] { ++clicks; });
    // The view spans y 260..460; its content starts at the top.
    drag({640, 400}, {640, 500});
    EXPECT_EQ(clicks, 0) << "a drag that scrolls is no click";
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 100.0f);

    // The wheel acts on what is under the pointer, so the pointer is brought back over the view
    // first.
    input.queuePointerMove({640, 360});
    input.queueScroll(1);
    frames();
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 70.0f) << "wheel up shows what is above";
    // One step moved the content by 30, from 100 to 70. Ten more would be 300, so the offset stops
    // at 0.
    input.queueScroll(10);
    frames();
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 0.0f) << "the top of the content stays at the top";
    drag({640, 300}, {640, -2000}, 2);
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 0.0f);
    // An upward drag of 2700 pixels goes far past the limit and stops at 1000 - 200 = 800.
    drag({640, 300}, {640, 3000}, 2);
    EXPECT_FLOAT_EQ(view.content->anchoredPosition.y, 800.0f) << "nor does its bottom rise above the view's";
}

TEST_F(UiFixture, ClonedTemplateButtonCallsTheCopyOfItsBoundComponent) {
    class Target : public Behaviour<Target> {
    public:
        int hits = 0;
        std::string edited;
        void hit() { ++hits; }
        void endEdit(const std::string& text) { edited = text; }
    };
    GameObject& templ = engine.templates().createObject("Panel");
    // Stretched over its parent, the panel shares the canvas center, so the copy's button is found
    // at (640, 360).
    templ.addComponent<RectTransform>().stretch();
    Target& original = templ.addComponent<Target>();
    Button& b = ui::makeButton(templ, "Go", "Go", {{100, 100}});
    // Names a component and a method instead of a lambda. A lambda would hold on to the original
    // object, whereas this binding can be pointed at the matching component when the template is
    // copied.
    b.onClick.bind(original, &Target::hit);

    InputField& field = ui::makeInputField(templ, "Name", "", {{100, 40}, {0, 200}});
    field.onEndEdit.bind(original, &Target::endEdit);

    GameObject& copy = engine.instantiate(templ, &canvas.gameObject());
    click({640, 360});
    EXPECT_EQ(copy.getComponent<Target>()->hits, 1);
    EXPECT_EQ(original.hits, 0);
    // The field is activated and then deactivated, because it is the end of editing that calls the
    // bound method. The text must arrive in the copy's own Target.
    copy.find("Name")->getComponent<InputField>()->setText("Ann");
    copy.find("Name")->getComponent<InputField>()->activateInputField();
    copy.find("Name")->getComponent<InputField>()->deactivateInputField();
    EXPECT_EQ(copy.getComponent<Target>()->edited, "Ann");
}

} // namespace
