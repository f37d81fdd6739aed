/*
 * Drives the UI widgets as a player would and checks what they show, which clicks they let through
 * and what they log. The tests build widgets on the fixture's canvas, act on them directly or
 * through the input queue, run frames, and then read scales, positions or counters raised by
 * callbacks. Queued input and animations move on only as frames run, so the number of frames
 * before an expectation decides which stage it sees. Points are pixels from the bottom-left of a
 * 1280x720 screen, whose centre is (640, 360).
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/AnimatedButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LevelPager.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SceneFader.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/detail/UiTree.h"

using namespace vv;
using namespace vv::testing;

namespace {

// The popup is centred at 360 + 200 = 560 and spans y 510 to 610, while Behind spans 260 to 460.
// So (640, 300) lies over Behind but outside the popup, and (640, 560) is the middle of the Close
// button.
TEST_F(UiFixture, PopupOpensOverADimmedBackgroundAndClosesItself) {
    int behind = 0;
    ui::makeButton(canvas.gameObject(), "Behind", "", {{200, 200}}, [&] { ++behind; });
    Popup& popup = ui::makePopup(canvas.gameObject(), "Popup", Color::white(), {{100, 100}, {0, 200}});
    int closes = 0;
    // The callback only starts the closing. After the click's two frames the popup still reports
    // isClosing(), and it is switched off within the next 30.
    ui::makeButton(popup.gameObject(), "Close", "x", {{40, 40}}, [&] { ++closes; popup.close(); });

    popup.open();
    frames();
    EXPECT_LT(popup.transform().localScale().x, 1.0f) << "it grows in";
    frames(30);
    EXPECT_EQ(popup.transform().localScale(), Vector3::one());
    GameObject* background = popup.background();
    ASSERT_NE(background, nullptr);
    // Later siblings are drawn over earlier ones, so the place just before the popup dims what was
    // built earlier and leaves the popup itself bright.
    EXPECT_EQ(background->siblingIndex() + 1, popup.gameObject().siblingIndex()) << "right below the popup";
    EXPECT_EQ(background->getComponent<RectTransform>()->screenRect(), (Rect{0, 0, 1280, 720}));
    EXPECT_GT(background->getComponent<Image>()->color.a, 0.0f);

    click({640, 300});
    EXPECT_EQ(behind, 0) << "the background stops clicks on what lies behind";
    click({640, 560});
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(popup.isClosing());
    frames(30);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    // The popup object stays, switched off, but its background must be gone from the canvas: if it
    // lingered, the next click would stop there and never reach Behind.
    EXPECT_EQ(canvas.gameObject().find("PopupBackground"), nullptr);
    click({640, 300});
    EXPECT_EQ(behind, 1);
}

// Built before the buttons, on a canvas below theirs: an open popup still stands in front of
// them, the one opened last on top, and a modal panel stops the pointer beside it too.
TEST_F(UiFixture, OpenPopupsAndModalPanelsStandInFrontOfWhatWasBuiltAfter) {
    Popup& first = ui::makePopup(canvas.gameObject(), "First", Color::white(), {{400, 400}});
    // Built after First, so by building order alone it would cover First. Opening it before First
    // shows that the order of opening decides.
    Popup& second = ui::makePopup(canvas.gameObject(), "Second", Color::white(), {{200, 200}});
    GameObject& panel = ui::makeImage(canvas.gameObject(), "Panel", Color::white(), {{100, 100}, {-500, 0}}).gameObject();
    panel.addComponent<Modal>();
    panel.setActive(false);
    int later = 0;
    ui::makeButton(canvas.gameObject(), "Later", "", {{100, 100}, {500, 0}}, [&] { ++later; });
    Canvas& own = ui::makeCanvas(engine.activeScene(), "Own");
    int onOwn = 0;
    ui::makeButton(own.gameObject(), "OnOwn", "", {{60, 60}}, [&] { ++onOwn; });

    second.open();
    frames(30);
    first.open();
    frames(30);
    EXPECT_EQ(ui::raycast(engine, {640, 360}), &first.gameObject()) << "the later popup covers the earlier one";
    click({640, 360});
    // This is the centre of Later, 640 + 500 = 1140. It lies outside both popups, since the wider
    // one ends at x 840, so a popup's own rectangle cannot be what stops the click.
    click({1140, 360});
    EXPECT_EQ(onOwn + later, 0);

    first.close();
    second.close();
    frames(30);
    // The panel spans only x 90 to 190. The click at 1140 misses its picture by far and is held
    // back by the Modal component alone.
    panel.setActive(true);
    frames();
    EXPECT_EQ(ui::raycast(engine, {140, 360}), &panel);
    click({1140, 360});
    EXPECT_EQ(later, 0) << "nothing behind a modal panel takes the pointer";
    panel.setActive(false);
    // With the panel off, both buttons get a click. Counters of exactly 1 also show that none of
    // the earlier clicks arrived late.
    click({1140, 360});
    click({640, 360});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(onOwn, 1);
}

TEST_F(UiFixture, PopupClonedOffCanvasTakesItsBackgroundAlongWhenPlaced) {
    GameObject& templ = engine.templates().createObject("LevelPopup");
    templ.addComponent<RectTransform>().place({0.5f, 0.5f}, {300, 200});
    templ.addComponent<Image>();
    templ.addComponent<Popup>();
    GameObject& copy = engine.instantiate(templ);
    // Nothing here calls open(): placing the copy under the canvas is enough to start it. From a
    // scale of zero, full size after 30 frames can only come from that opening.
    copy.transform().setLocalScale(Vector3::zero());
    copy.setParent(&canvas.gameObject(), false);
    frames(30);
    EXPECT_EQ(copy.transform().localScale(), Vector3::one()) << "its opening brings it to full size";
    ASSERT_NE(copy.getComponent<Popup>()->background(), nullptr);
    EXPECT_EQ(copy.getComponent<Popup>()->background()->parent(), &canvas.gameObject());
}

TEST_F(UiFixture, SceneFaderCoversTheLoadOfTheNextScene) {
    std::vector<std::string> built;
    // Records a name each time the scene is built, so the list tells both when the load happens
    // and that the refused second request is not carried out later.
    engine.registerScene("Levels", [&](Scene& s) {
        built.push_back(s.name());
        ui::makeCanvas(s, "Canvas");
    });
    ASSERT_TRUE(SceneFader::loadScene(engine, "Levels", 1.0f, Color::black()));
    {
        LogCapture capture;
        EXPECT_FALSE(SceneFader::loadScene(engine, "Levels"));
        EXPECT_TRUE(capture.contains("already running"));
    }
    // At 60 frames a second, 15 frames are 0.25 s and the cover is about half opaque. After 32
    // frames (0.53 s) the new scene stands under the full cover, and after 72 (1.2 s) the fader is
    // gone.
    frames(15);
    const GameObject* cover = engine.find("SceneFader/Cover");
    ASSERT_NE(cover, nullptr);
    const float midway = cover->getComponent<Image>()->color.a;
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.7f);
    EXPECT_TRUE(built.empty()) << "the scene loads once the colour covers the screen";
    frames(17);
    EXPECT_EQ(built, (std::vector<std::string>{"Levels"}));
    EXPECT_EQ(engine.activeScene().name(), "Levels");
    EXPECT_TRUE(SceneFader::isRunning());
    frames(40);
    EXPECT_FALSE(SceneFader::isRunning());
    EXPECT_EQ(engine.find("SceneFader"), nullptr) << "it removes itself after fading back";
}

TEST_F(UiFixture, LevelPagerSlidesToThePageOfEachState) {
    GameObject& group = engine.createObject("Levels", &canvas.gameObject());
    group.addComponent<RectTransform>().stretch();
    LevelPager& pager = group.addComponent<LevelPager>();
    pager.pageCount = 3;
    // Each turn pairs a state name with a page counted from 0. A page is shown by moving the group
    // left by whole screen widths, so page 2 rests at -2 * 1280 = -2560.
    pager.turns = {{"Animation1", 1}, {"Animation2", 2}, {"Animation3", 1}, {"Animation4", 0}};
    RectTransform& rt = *group.getComponent<RectTransform>();
    const std::vector<std::pair<const char*, float>> steps = {
        {"Animation1", -1280}, {"Animation2", -2560}, {"Animation3", -1280}, {"Animation4", 0}};
    for (const auto& [state, x] : steps) {
        pager.play(state);
        EXPECT_TRUE(pager.isPlaying(state));
        frames(30);
        EXPECT_FALSE(pager.isPlaying());
        EXPECT_FLOAT_EQ(rt.anchoredPosition.x, x) << state;
    }
    LogCapture capture;
    pager.play("ShowLeft");
    EXPECT_TRUE(capture.contains("no animation state named ShowLeft"));
}

TEST_F(UiFixture, LevelPagerKeepsToItsOwnPageCount) {
    GameObject& group = engine.createObject("Shop", &canvas.gameObject());
    group.addComponent<RectTransform>().stretch();
    LevelPager& pager = group.addComponent<LevelPager>();
    pager.pageCount = 5;
    pager.pageWidth = 100;
    pager.turns = {{"ToLast", 4}, {"PastTheEnd", 9}, {"Home", 0}};
    RectTransform& rt = *group.getComponent<RectTransform>();
    // PastTheEnd asks for page 9 of 5 and is held to the last one, index 4, at -4 * 100 = -400.
    // Home runs in between so that the group has to travel there from 0 again.
    const std::vector<std::pair<const char*, float>> steps = {{"ToLast", -400}, {"Home", 0}, {"PastTheEnd", -400}};
    for (const auto& [state, x] : steps) {
        pager.play(state);
        frames(30);
        EXPECT_FLOAT_EQ(rt.anchoredPosition.x, x) << state;
    }
    // showPage() jumps without any frame being run, and holds the page to the same range: -1
    // becomes 0, and 5 becomes 4.
    pager.showPage(-1);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 0);
    pager.showPage(3);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, -300);
    pager.showPage(5);
    EXPECT_FLOAT_EQ(rt.anchoredPosition.x, -400);
}

TEST_F(UiFixture, AnimatedButtonShrinksWhileHeldAndClicksOnRelease) {
    int clicks = 0;
    AnimatedButton& button = ui::makeAnimatedButton(canvas.gameObject(), "Buy", "Buy", {{200, 60}}, [&] { ++clicks; });
    // Press and release are queued apart, unlike in click(), so that the button is held for ten
    // frames and has time to reach its pressed scale.
    input.queuePointerDown({640, 360});
    frames(10);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, button.pressedScale);
    input.queuePointerUp({640, 360});
    frames(10);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    click({640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f) << "a switched-off button does not react";
}

TEST_F(UiFixture, ClickPointFindsTheVisiblePartOfAnElement) {
    Button& button = ui::makeButton(canvas.gameObject(), "Half", "", {{200, 100}});
    // The button spans y 310 to 410 and the cover 340 to 440, so only the strip from 310 to 340
    // can still be clicked. The centre at 360 would hit the cover.
    ui::makeImage(canvas.gameObject(), "Cover", Color::black(), {{200, 100}, {0, 30}});
    const auto point = ui::clickPoint(button.gameObject());
    ASSERT_TRUE(point.has_value());
    EXPECT_LT(point->y, 340.0f) << "below the cover, which hides the centre";
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    click(*point);
    EXPECT_EQ(clicks, 1);

    GameObject& loose = engine.createObject("NotUi");
    EXPECT_FALSE(ui::clickPoint(loose).has_value());
    const auto onLabel = ui::clickPoint(*button.gameObject().find("Text"));
    ASSERT_TRUE(onLabel.has_value());
    EXPECT_EQ(ui::raycast(engine, *onLabel), &button.gameObject()) << "a label leads to its button";
}

TEST_F(UiFixture, TypingIntoAFieldGoesThroughTheInputQueue) {
    InputField& field = ui::makeInputField(canvas.gameObject(), "Name", "Name", {{300, 40}});
    // The text only waits in the queue until the next frame. Its six Cyrillic letters take twelve
    // bytes in UTF-8, so it also shows that characters arrive whole.
    const auto typed = ui::typeText(field.gameObject(), "Привет", input);
    ASSERT_TRUE(typed) << typed.reason();
    frames();
    EXPECT_EQ(field.text(), "Привет");
    EXPECT_EQ(ui::displayedText(field.gameObject()), "Привет");
    EXPECT_EQ(ui::displayedText(*field.gameObject().find("Placeholder")), "Name");
    // The canvas holds the field as a child and is refused all the same: the object passed in must
    // have the input field itself.
    const auto refused = ui::typeText(canvas.gameObject(), "x", input);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason(), "Canvas has no input field");
}

} // namespace
