/*
 * Runs coroutine routines on a component and checks in which frame each wait ends. Waiter holds
 * the routines, and each notes its progress in marks, often with the frame count, so a wait that
 * ends a frame early or late changes the text. The tests start routines through startRoutine,
 * advance the engine and read the marks. They also cover what ends a routine from outside: a stop
 * request, deactivation, destruction or an exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace vv;

namespace {

class Waiter : public Behaviour<Waiter> {
public:
    std::vector<std::string> marks;
    bool flag = false;

    Routine waitScaled(double s) {
        marks.push_back("begin");
        co_await seconds(s);
        marks.push_back("scaled@" + std::to_string(engine().time().frameCount));
    }
    Routine waitReal(double s) {
        co_await realSeconds(s);
        marks.push_back("real@" + std::to_string(engine().time().frameCount));
    }
    // Passes through each kind of frame-bound wait in turn, then awaits another routine and goes
    // on once that has finished.
    Routine phases() {
        co_await nextFrame();
        marks.push_back("frame@" + std::to_string(engine().time().frameCount));
        co_await endOfFrame();
        marks.push_back("end@" + std::to_string(engine().time().frameCount));
        co_await until([this] { return flag; });
        marks.push_back("until@" + std::to_string(engine().time().frameCount));
        co_await child();
        marks.push_back("after-child");
    }
    Routine child() {
        marks.push_back("child");
        co_await nextFrame();
        marks.push_back("child-done");
    }
    // Never finishes by itself, so a test can tell whether something else stopped it; each frame
    // it survives adds one "tick".
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            marks.push_back("tick");
        }
    }
    // The predicate owns a share of what it watches, as a web request's waiter does.
    Routine untilOwned(std::shared_ptr<bool> done) {
        auto isDone = [done] { return *done; };
        co_await until(isDone);
        marks.push_back("owned-done");
    }
    Routine fails() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine;
    // engine must be declared above this member, since its initialiser already uses the engine.
    Waiter& waiter = engine.createObject("w").addComponent<Waiter>();
};

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWaitThenFollowsEachPhase) {
    waiter.startRoutine(waiter.phases());
    EXPECT_TRUE(waiter.marks.empty());
    engine.runFrames(2);
    // The routine reached its first wait inside startRoutine. Frame 1 then ends both nextFrame and
    // endOfFrame, while frame 2 finds the flag still false and adds nothing.
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"frame@1", "end@1"}));
    waiter.flag = true;
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(waiter.marks.back(), "child") << "a nested routine runs at once until its first wait";
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"frame@1", "end@1", "until@3", "child", "child-done",
                                                      "after-child"}));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AnOwningPredicateIsReleasedOnceWhenItsWaitEnds) {
    auto done = std::make_shared<bool>(false);
    waiter.startRoutine(waiter.untilOwned(done));
    engine.runFrame(1.0 / 60);
    *done = true;
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"owned-done"}));
    // The parameter, the named lambda and the copy held by the wait each shared the pointer; a
    // count of 1 leaves just the test's own.
    EXPECT_EQ(done.use_count(), 1) << "the routine's copies are all gone, each exactly once";
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot) {
    engine.setTimeScale(0);
    waiter.startRoutine(waiter.waitScaled(0.5));
    waiter.startRoutine(waiter.waitReal(0.5));
    engine.runFrames(120);
    // 0.5 real seconds at 1/60 s a frame is 30 frames, whatever the time scale.
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"begin", "real@30"})) << "time scale 0 never ends a scaled wait";

    engine.setTimeScale(0.4f);
    waiter.marks.clear();
    waiter.startRoutine(waiter.waitScaled(0.4));  // 0.4 scaled seconds take 1 real second
    engine.runFrames(80);
    // At 0.4 a frame of 1/60 s adds 1/150 s of scaled time.
    EXPECT_EQ(waiter.marks, (std::vector<std::string>{"begin", "scaled@180", "scaled@195"}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyedOrOnRequest) {
    RoutineHandle handle = waiter.startRoutine(waiter.forever());
    engine.runFrames(3);
    EXPECT_EQ(waiter.marks.size(), 3u);
    handle.stop();
    EXPECT_FALSE(handle.running());
    engine.runFrames(3);
    EXPECT_EQ(waiter.marks.size(), 3u);

    handle = waiter.startRoutine(waiter.forever());
    waiter.gameObject().setActive(false);
    waiter.gameObject().setActive(true);
    engine.runFrames(3);
    EXPECT_FALSE(handle.running()) << "deactivation stops routines even if reactivated at once";
    EXPECT_EQ(waiter.marks.size(), 3u);

    handle = waiter.startRoutine(waiter.forever());
    engine.destroy(waiter.gameObject());
    engine.runFrames(2);
    // The waiter is destroyed along with its object, so the checks from here on use the handle and
    // the engine.
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture capture;
    waiter.startRoutine(waiter.fails());
    // Started after the failing routine, so it shows that the exception does not stop the others.
    RoutineHandle other = waiter.startRoutine(waiter.forever());
    engine.runFrames(2);
    EXPECT_TRUE(capture.contains("boom"));
    EXPECT_TRUE(other.running());
}

TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    LogCapture capture;
    waiter.gameObject().setActive(false);
    RoutineHandle handle = waiter.startRoutine(waiter.forever());
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(capture.contains("inactive"));
}

} // namespace
