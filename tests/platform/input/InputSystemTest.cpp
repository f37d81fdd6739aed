/*
 * Drives the input system with queued events and checks two outcomes: what the static Input calls
 * report, and which pointer handlers an object's components hear. Queued events take effect when
 * the engine runs a frame, so the tests queue, run a frame and then assert. A picker callback
 * decides which object lies under a point. A component on that object records handler names in
 * order, so a whole sequence can be compared as one list of strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerEvent.h"

using namespace vv;

namespace {

// Turns each pointer handler call into a word in events, so the order across different handlers is
// kept in one list.
class Recorder : public Behaviour<Recorder> {
public:
    std::vector<std::string> events;
    void onPointerDown(const PointerEvent& e) override { add("down", e); }
    void onPointerUp(const PointerEvent& e) override { add("up", e); }
    void onPointerEnter(const PointerEvent& e) override { add("enter", e); }
    void onPointerExit(const PointerEvent& e) override { add("exit", e); }
    void onPointerClick(const PointerEvent& e) override { add("click", e); }

private:
    void add(const char* what, const PointerEvent& e) {
        events.push_back(what);
        // Checked at the moment of delivery: an event aimed at another object fails the running
        // test, so the word lists need not carry the target.
        EXPECT_EQ(e.target, &gameObject());
    }
};

constexpr double kFrame = 1.0 / 60;

class InputSystemTest : public ::testing::Test {
protected:
    // Order matters from here down: members are built top to bottom, so the engine must exist
    // before the input system and the box that refer to it, and it is destroyed after them.
    Engine engine;
    InputSystem input{engine};
    GameObject& box = engine.createObject("Box");
    Recorder& recorder = box.addComponent<Recorder>();

    // A stand-in for the physics pick: the box's collider covers the left half of the screen.
    void SetUp() override {
        // The comparison is strict: x = 100 picks the box, while x = 640 or 900 picks nothing. The
        // tests choose their points by this split.
        input.setColliderPicker([this](Vector2 p) { return p.x < 640 ? &box : nullptr; });
    }
    void frame() { engine.runFrame(kFrame); }
};

TEST_F(InputSystemTest, TouchPhasesFollowThePointerOverFrames) {
    input.queuePointerDown({100, 200});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));

    // Nothing is queued for this frame, so the finger is still down but Began and the button-down
    // edge must both be gone.
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::getMouseButtonDown(0));

    // Two moves before one frame: the position is the last one, and the delta runs from the press,
    // (130, 210) - (100, 200) = (30, 10).
    input.queuePointerMove({110, 205});
    input.queuePointerMove({130, 210});
    frame();
    const Touch moved = Input::getTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, (Vector2{130, 210}));
    EXPECT_EQ(moved.deltaPosition, (Vector2{30, 10})) << "moves within one frame add up";

    // A frame without a move must reset the delta, or the old (30, 10) would be counted twice by
    // code that adds deltas up.
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2{});

    input.queuePointerUp({130, 210});
    frame();
    // The ended touch is still listed for this one frame, so code that polls can see the Ended
    // phase. It is dropped in the next frame.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));

    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vector2{130, 210})) << "the mouse keeps its position after release";
}

TEST_F(InputSystemTest, PressAndReleaseQueuedTogetherSpanTwoFrames) {
    // If both took effect in one frame, Began would never be seen. The release is put off to the
    // next frame, and the key queued behind it waits too, although the key itself has no conflict.
    input.queuePointerDown({100, 100});
    input.queuePointerUp({100, 100});
    input.queueKey(Key::Space, true);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::getKeyDown(Key::Space)) << "events after a deferred one keep their order";
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(InputSystemTest, TouchesKeepTheirOwnIdsAndPhases) {
    input.queuePointerDown({100, 100}, 0, PointerSource::Touch);
    frame();
    // This finger lands on the right half, where the picker returns null, so it adds nothing to
    // the recorder's list below.
    input.queuePointerDown({900, 100}, 1, PointerSource::Touch);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    // One call cancels both fingers. The box gets an up to pair with its down, but no click. The
    // list is read before the next frame runs, so it says nothing about a later exit.
    input.queueCancelPointers();
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter", "down", "up"})) << "a cancel never clicks";
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // Capturing starts just before the bad read. With no touches left, index 0 is out of range: it
    // yields a touch in the Ended phase and a log line.
    LogCapture capture;
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(capture.contains("out of bounds"));
}

// One pointer journey and the handler calls the box must hear for it. The name becomes part of the
// test's name, so it must be unique and hold no spaces or punctuation.
struct PointerCase {
    const char* name;
    std::vector<Vector2> path; // down at the first point, moves through the middle, up at the last
    std::vector<std::string> expected;
};

class PointerDispatchTest : public InputSystemTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerDispatchTest, PickedObjectGetsThePointerEvents) {
    const PointerCase& c = GetParam();
    Recorder& second = box.addComponent<Recorder>();
    // Switched off before any event is queued, so a match with the enabled recorder shows that the
    // enabled flag does not filter pointer events.
    second.setEnabled(false);
    input.queuePointerDown(c.path.front());
    // Covers the middle points only. A path of two points skips the loop, since 1 + 1 < 2 is
    // false. A path of three queues one move.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) input.queuePointerMove(c.path[i]);
    input.queuePointerUp(c.path.back());
    // A press and release queued together need two frames to be delivered, so a single frame would
    // cut the list short.
    engine.runFrames(3, kFrame);
    EXPECT_EQ(recorder.events, c.expected);
    EXPECT_EQ(second.events, c.expected) << "every component of the object hears it, disabled ones too";
}

// The pressed object still gets the up when the pointer is released elsewhere, but a click needs
// the release to be over it. A press that began elsewhere gives the box neither down, up nor
// click.
INSTANTIATE_TEST_SUITE_P(
    Paths, PointerDispatchTest,
    ::testing::Values(PointerCase{"ClickOnTheObject", {{100, 100}, {100, 100}}, {"enter", "down", "up", "click"}},
                      PointerCase{"ReleaseElsewhere", {{100, 100}, {900, 100}}, {"enter", "down", "exit", "up"}},
                      PointerCase{"LeaveAndComeBack",
                                  {{100, 100}, {900, 100}, {120, 100}},
                                  {"enter", "down", "exit", "enter", "up", "click"}},
                      PointerCase{"PressElsewhereReleaseOnIt", {{900, 100}, {100, 100}}, {"enter"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputSystemTest, ObjectsMovingUnderARestingPointerGetEnterAndExit) {
    bool boxUnderPointer = false;
    // Replaces the fixture's picker with one that ignores the point, so the test can move the
    // object by flipping a flag. The flag is captured by reference and must outlive the frames run
    // below.
    input.setColliderPicker([&](Vector2) { return boxUnderPointer ? &box : nullptr; });
    // The only event in this test. The later enter and exit can therefore come only from picking
    // again in frames without pointer input.
    input.queuePointerMove({300, 300});
    frame();
    boxUnderPointer = true;
    frame();
    boxUnderPointer = false;
    frame();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter", "exit"}));
}

// The same press and release with the default source, in ClickOnTheObject, has no exit, because a
// mouse goes on hovering where it was released. A lifted finger is nowhere, so the exit must
// follow the click.
TEST_F(InputSystemTest, LiftedFingerLeavesItsObject) {
    input.queuePointerDown({100, 100}, 0, PointerSource::Touch);
    input.queuePointerUp({100, 100}, 0, PointerSource::Touch);
    engine.runFrames(3, kFrame);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(InputSystemTest, KeysScrollAndTextLastOneFrame) {
    input.queueKey(Key::Return, true);
    // Scroll steps within a frame are summed, 1 + 0.5 = 1.5, and text pieces are joined in the
    // order they were queued, including multi-byte letters.
    input.queueScroll(1);
    input.queueScroll(0.5f);
    input.queueText("При");
    input.queueText("vet");
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Return));
    EXPECT_TRUE(Input::getKey(Key::Return));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 1.5f);
    EXPECT_EQ(Input::inputString(), "Приvet");
    // The held state outlives the frame, while the down edge, the scroll and the text are gone.
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Return));
    EXPECT_TRUE(Input::getKey(Key::Return));
    EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(Input::inputString(), "");
    input.queueKey(Key::Return, false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::Return));
    EXPECT_FALSE(Input::getKey(Key::Return));

    LogCapture capture;
    EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
    // The second read is deliberate: an unknown axis gives 0 each time but is logged once, so a
    // script polling it every frame does not flood the log.
    EXPECT_EQ(Input::getAxis("Jump"), 0.0f);
    EXPECT_EQ(capture.count("Input axis Jump is not set up"), 1);
}

// The names scripts write: pinned, so a renamed or shifted entry fails here.
TEST_F(InputSystemTest, KeyNamesAreTheOnesScriptsUse) {
    const std::pair<Key, const char*> names[] = {{Key::Space, "space"},   {Key::Right, "right"},
                                                 {Key::Left, "left"},     {Key::Up, "up"},
                                                 {Key::Down, "down"},     {Key::Escape, "escape"},
                                                 {Key::Return, "return"}, {Key::Backspace, "backspace"},
                                                 {Key::Delete, "delete"}};
    // Checked in both directions, so the two lookups cannot drift apart.
    for (const auto& [key, name] : names) {
        EXPECT_EQ(keyName(key), name);
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    EXPECT_FALSE(keyFromName("F13").has_value());
    EXPECT_FALSE(keyFromName("Space").has_value()) << "names are lower case";
}

} // namespace
