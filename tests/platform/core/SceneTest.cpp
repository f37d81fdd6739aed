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

} // namespace
