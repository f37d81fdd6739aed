/*
 * Checks scene loading, Refs held in static members, and state kept per engine. Scenes are
 * registered as builder functions and swapped at the end of a frame, with marked objects carried
 * over. Carrier and Probe both count their destruction in g_destroyed, which tells what a load
 * removed. The last test runs two engines one after the other to show that nothing leaks from the
 * first into the second.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace vv;

namespace {

int g_destroyed = 0;

class Carrier : public Behaviour<Carrier> {
public:
    int level = 0;
    void onDestroy() override { ++g_destroyed; }
};

class Probe : public Behaviour<Probe> {
public:
    void onDestroy() override { ++g_destroyed; }
};

TEST(Scene, LoadReplacesTheSceneAfterTheFrameAndKeepsMarkedObjects) {
    Engine engine;
    g_destroyed = 0;
    // Registration order sets the build index: "Levels" gets 0 and "mainScene" gets 1.
    engine.registerScene("Levels", [](Scene& s) {
        GameObject& carrier = s.createObject("levelSelected");
        carrier.setTag("lvl");
        carrier.addComponent<Carrier>().level = 2;
        s.engine().dontDestroyOnLoad(carrier);
        s.createObject("menu").addComponent<Probe>();
    });
    engine.registerScene("mainScene", [](Scene& s) { s.createObject("road"); });
    ASSERT_TRUE(engine.loadSceneNow("Levels"));
    EXPECT_EQ(engine.activeScene().buildIndex(), 0);
    Ref<GameObject> menu(engine.find("menu"));

    EXPECT_TRUE(engine.loadScene("mainScene"));
    EXPECT_EQ(engine.activeScene().name(), "Levels") << "loading waits for the end of the frame";
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(engine.activeScene().name(), "mainScene");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_FALSE(menu);
    // Carrier would count here too, so exactly 1 means that the menu went and the carrier stayed.
    EXPECT_EQ(g_destroyed, 1);
    GameObject* carrier = engine.findWithTag("lvl");
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->getComponent<Carrier>()->level, 2);
    EXPECT_TRUE(engine.find("road"));
}

TEST(Scene, UnknownSceneIsRefusedWithALogLine) {
    Engine engine;
    LogCapture capture;
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_TRUE(capture.contains("Nowhere"));
}

struct Single : Behaviour<Single> {
    // Static, so it outlives the object and the engine; being a Ref, it reads as none once its
    // target is destroyed.
    static inline Ref<Single> instance;
    void awake() override { instance = this; }
};

TEST(Scene, ClassWideInstanceReadsAsNoneAfterDestruction) {
    Engine engine;
    GameObject& o = engine.createObject("single");
    o.addComponent<Single>();
    EXPECT_EQ(Single::instance.get(), o.getComponent<Single>());
    engine.destroy(o);
    engine.runFrame(1.0 / 60);
    EXPECT_FALSE(Single::instance);
}

// What static facades keep lives in the engine: each engine starts from the defaults, and
// objects destroyed with the engine still find it.
TEST(Engine, FacadeStateAndTheEditClockStartAfreshWithEachEngine) {
    struct Count {
        int value = 0;
    };
    struct Leaver : Behaviour<Leaver> {
        void onDestroy() override { ++engine().state<Count>().value; }
    };
    // The second round would start with a non-zero count if state survived the first engine.
    for (int round = 0; round < 2; ++round) {
        Engine engine;
        EXPECT_EQ(engine.state<Count>().value, 0);
        EXPECT_EQ(editClock::now(), 0u);
        GameObject& o = engine.createObject("o");
        o.transform().setLocalPosition({1, 0, 0});
        o.setLayer(3);
        // Setting the position and the layer makes two edits; creating the object adds none.
        EXPECT_EQ(editClock::now(), 2u);
        EXPECT_EQ(engine.editCount(), 2u);
        o.addComponent<Leaver>();
        engine.state<Count>().value = 5;
        engine.shutdown();
        // shutdown() runs Leaver's onDestroy, which raises 5 to 6, and the state can still be read
        // afterwards.
        EXPECT_EQ(engine.state<Count>().value, 6);
    }
    EXPECT_EQ(editClock::now(), 0u) << "no engine, no count";
    // Called with no engine alive; the point is that it returns normally.
    editClock::tick();
}

} // namespace
