/*
 * Drives an Engine frame by frame and checks which callbacks components get and in what order.
 * Recorder appends its label and the callback's name to the shared g_calls list, which SetUp
 * empties before each test, and the tests compare or count the entries. Activation, enabling,
 * destruction and spawning are tried both between frames and from inside callbacks, since the
 * engine must cope with its component lists changing while it walks them. Further tests cover
 * lookups by path, tag and type, and the poses of reparented objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

using namespace vv;

namespace {

std::vector<std::string> g_calls;

// Logs each callback under a label. The default "r" shows up in entries made before a test could
// set another label.
class Recorder : public Behaviour<Recorder> {
public:
    std::string label = "r";
    void awake() override { g_calls.push_back(label + ".awake"); }
    void onEnable() override { g_calls.push_back(label + ".enable"); }
    void onDisable() override { g_calls.push_back(label + ".disable"); }
    void start() override { g_calls.push_back(label + ".start"); }
    void update() override { g_calls.push_back(label + ".update"); }
    void fixedUpdate() override { g_calls.push_back(label + ".fixed"); }
    void lateUpdate() override { g_calls.push_back(label + ".late"); }
    void onDestroy() override { g_calls.push_back(label + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // The label is set after addComponent returns. On an active object outside a batch, awake and
    // onEnable have run by then and are logged as "r"; inside an ActivationBatch, or on an
    // inactive object, they come later and carry the given label.
    Recorder& add(GameObject& o, std::string label) {
        auto& r = o.addComponent<Recorder>();
        r.label = std::move(label);
        return r;
    }
    Engine engine;
};

TEST_F(LifecycleTest, BatchAwakensAllBeforeEnablingAnyThenStartsBeforeFirstFrame) {
    {
        // The batch holds back activation until it goes out of scope, so the calls are complete at
        // the closing brace, before any frame has run.
        Engine::ActivationBatch batch(engine);
        GameObject& a = engine.createObject("a");
        add(a, "a");
        add(engine.createObject("b", &a), "b");
    }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "b.awake", "a.enable", "b.enable"}));
    g_calls.clear();
    engine.runFrame(0.02);
    // Each phase runs over all components before the next phase begins, and start comes ahead of
    // the first physics step. The 0.02 s frame yields one such step here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update",
                                                 "a.late", "b.late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowAccumulatedScaledTime) {
    add(engine.createObject("a"), "a");
    // Counts the physics steps logged since the list was last cleared.
    auto fixedCount = [] { return std::count(g_calls.begin(), g_calls.end(), "a.fixed"); };
    struct Case {
        float scale, step;
        int frames;
        long expected;
    };
    // 60 frames of 1/60 s: 1 s of scaled time at scale 1, 0.4 s at 0.4, none at 0.
    for (const Case c : {Case{1.0f, 0.02f, 60, 50}, Case{0.4f, 0.008f, 60, 50}, Case{0.4f, 0.02f, 60, 20},
                         Case{0.0f, 0.02f, 60, 0}}) {
        g_calls.clear();
        engine.setTimeScale(c.scale);
        engine.setFixedDeltaTime(c.step);
        engine.runFrames(c.frames);
        // Expected steps are scaled time divided by step length: 1 / 0.02 = 50, 0.4 / 0.008 = 50
        // and 0.4 / 0.02 = 20. The tolerance of one step absorbs float rounding and time left over
        // from the previous case, as all cases share one engine.
        EXPECT_NEAR(fixedCount(), c.expected, 1) << "scale " << c.scale << " step " << c.step;
    }
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    GameObject& parent = engine.createObject("parent");
    // The parent must be inactive before the child gets its component, or awake and onEnable would
    // run inside add().
    parent.setActive(false);
    add(engine.createObject("child", &parent), "c");
    engine.runFrame(0.02);
    EXPECT_TRUE(g_calls.empty());
    parent.setActive(true);
    // Activating the parent calls awake and onEnable on the child within setActive itself, without
    // waiting for a frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.enable"}));
    parent.setActive(false);
    EXPECT_EQ(g_calls.back(), "c.disable");
    EXPECT_FALSE(engine.find("parent/child"));
    EXPECT_TRUE(parent.find("child")) << "an object finds its inactive children";
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject& o = engine.createObject("o");
    {
        // Without the batch the component would be awake and enabled before setEnabled(false)
        // could reach it.
        Engine::ActivationBatch batch(engine);
        add(o, "r").setEnabled(false);
    }
    engine.runFrame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake"}));
    // Enabling later calls onEnable but not awake again, and start follows in the next frame,
    // ahead of the other frame callbacks.
    o.getComponent<Recorder>()->setEnabled(true);
    engine.runFrame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.fixed", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndReferencesReadAsNone) {
    GameObject& o = engine.createObject("o");
    // Refs are used because plain references would dangle once the frame has removed the object.
    Ref<GameObject> object(o);
    Ref<Recorder> component(add(o, "r"));
    engine.destroy(o);
    EXPECT_TRUE(object) << "still there until the frame ends";
    // Lookups skip the object as soon as it is marked, although it still exists.
    EXPECT_FALSE(engine.find("o"));
    g_calls.clear();
    engine.runFrame(0.02);
    // The list was cleared after destroy(), so this also shows that onDisable and onDestroy are
    // both called during the frame and not by destroy() itself.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.disable", "r.destroy"})) << "no frame callbacks once marked";
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateIsSafeForOthers) {
    // Destroys its victim from inside the update walk. It became live before the victim's
    // Recorder, so its update runs first and the victim must miss its own.
    struct Killer : Behaviour<Killer> {
        Ref<GameObject> victim;
        void update() override {
            if (victim) engine().destroyImmediate(*victim);
        }
    };
    GameObject& a = engine.createObject("a");
    GameObject& b = engine.createObject("b");
    a.addComponent<Killer>().victim = b;
    add(b, "b");
    engine.runFrame(0.02);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.destroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b.update"), 0);
    // A second frame runs the killer again: its Ref now reads as none, so it destroys nothing
    // more.
    engine.runFrame(0.02);
}

TEST_F(LifecycleTest, FindByTagTypeAndPathSeeActiveObjectsOnly) {
    GameObject& canvas = engine.createObject("Canvas");
    GameObject& popup = engine.createObject("Popup", &canvas);
    GameObject& play = engine.createObject("Play", &popup);
    play.setTag("button");
    add(play, "p");
    EXPECT_EQ(engine.find("Canvas/Popup/Play"), &play);
    EXPECT_EQ(engine.findWithTag("button"), &play);
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), play.getComponent<Recorder>());
    // Switching off the middle object hides Play from all three lookups, though Play's own active
    // flag was not touched.
    popup.setActive(false);
    EXPECT_EQ(engine.find("Canvas/Popup/Play"), nullptr);
    EXPECT_EQ(engine.findWithTag("button"), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.find("Canvas/Nothing"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsOrSetsTheWorldPose) {
    GameObject& parent = engine.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quaternion::euler(0, 90, 0));
    GameObject& child = engine.createObject("child");
    child.transform().setPosition({1, 2, 3});

    // Passing true keeps the world pose and recomputes the local one; passing false keeps the
    // local pose and lets the world one change. Detaching with true leaves (1, 2, 3) as the local
    // position, which the second attach then reads relative to the parent.
    child.setParent(&parent, true);
    EXPECT_TRUE(approxEqual(child.transform().position(), Vector3{1, 2, 3}, 1e-4f));
    child.setParent(nullptr, true);
    child.setParent(&parent, false);
    EXPECT_TRUE(approxEqual(child.transform().localPosition(), Vector3{1, 2, 3}, 1e-4f));
    // +90 about Y turns local forward (+Z) into world right (+X).
    EXPECT_TRUE(approxEqual(child.transform().position(), Vector3{10 + 3, 2, -1}, 1e-4f));
    EXPECT_EQ(child.path(), "parent/child");
}

} // namespace

// Frame callbacks reach every component that defines them, also through a base class, in the
// order the components became live, whatever other callbacks they leave out.
TEST_F(LifecycleTest, FrameCallbacksReachDefinersOnlyInLiveOrder) {
    // Derives from Component directly and defines update, so FromBase gets that callback purely by
    // inheritance.
    class Ticking : public Component {
    public:
        void update() override { g_calls.push_back("base.update"); }
    };
    struct FromBase : Behaviour<FromBase, Ticking> {};
    struct LateOnly : Behaviour<LateOnly> {
        void lateUpdate() override { g_calls.push_back("late.late"); }
    };
    struct Quiet : Behaviour<Quiet> {};
    GameObject& o = engine.createObject("o");
    o.addComponent<Quiet>();
    o.addComponent<LateOnly>();
    o.addComponent<FromBase>();
    add(o, "r");
    engine.runFrame(0.02);
    // LateOnly was added before the Recorder, so its lateUpdate comes first. Quiet defines no
    // callbacks and leaves no trace.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.fixed", "base.update",
                                                 "r.update", "late.late", "r.late"}));
    g_calls.clear();
    // Taking one component out must not disturb the calls or the order of those that stay.
    o.getComponent<LateOnly>()->setEnabled(false);
    engine.runFrame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.fixed", "base.update", "r.update", "r.late"}));
}

// A hierarchy going inactive leaves the other components in their order, and each component
// can still leave and come back on its own afterwards.
TEST_F(LifecycleTest, DeactivatedHierarchyLeavesTheOthersInLiveOrder) {
    add(engine.createObject("a"), "a");
    GameObject& p = engine.createObject("p");
    add(p, "p");
    add(engine.createObject("c1", &p), "c1");
    add(engine.createObject("c2", &p), "c2");
    Recorder& z = add(engine.createObject("z"), "z");
    // With a step of one second, the three 0.02 s frames of this test never reach a physics step,
    // which keeps "fixed" entries out of the lists below.
    engine.setFixedDeltaTime(1.0f);
    engine.runFrame(0.02);

    g_calls.clear();
    p.setActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.disable", "c1.disable", "c2.disable"}));
    // z leaves by itself after the whole group under p has left, so its place in the order must
    // still be right after that removal.
    z.setEnabled(false);
    g_calls.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.update", "a.late"}));

    // p and its children go live again before z does, and the next frame calls them in that order.
    p.setActive(true);
    z.setEnabled(true);
    g_calls.clear();
    engine.runFrame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.update", "p.update", "c1.update", "c2.update", "z.update",
                                                 "a.late", "p.late", "c1.late", "c2.late", "z.late"}));
}

// Within a run of one type the callbacks are still checked one by one: a component switched
// off or destroyed by an earlier one of its type misses the frame, one made live during the
// walk waits for the next.
TEST_F(LifecycleTest, OneTypeInARowStillSeesChangesMadeDuringTheWalk) {
    // Makes one change of each kind from its update: switches a component off, marks an object for
    // destruction, or adds a new component.
    struct Switcher : Behaviour<Switcher> {
        std::string label;
        Ref<Component> off;
        Ref<GameObject> doomed;
        GameObject* spawnOn = nullptr;
        void update() override {
            g_calls.push_back(label + ".update");
            if (off) off->setEnabled(false);
            if (doomed) engine().destroy(*doomed);
            // The exchange empties spawnOn first, so a Switcher spawns once and not again in the
            // next frame.
            if (spawnOn) std::exchange(spawnOn, nullptr)->addComponent<Switcher>().label = "new";
        }
    };
    std::vector<Switcher*> s;
    for (const char* label : {"s1", "s2", "s3", "s4"}) {
        s.push_back(&engine.createObject(label).addComponent<Switcher>());
        s.back()->label = label;
    }
    // s1 switches off s3, while s2 dooms the object of s4 and adds a new Switcher to its own
    // object. All targets come later in the walk than the component that changes them.
    s[0]->off = *s[2];
    s[1]->doomed = s[3]->gameObject();
    s[1]->spawnOn = &s[1]->gameObject();
    engine.runFrame(0.02);
    // s4 is merely marked at this point, yet that is enough for it to be passed over; "new" joined
    // too late for this frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s1.update", "s2.update"}));
    g_calls.clear();
    engine.runFrame(0.02);
    // The new component went live last, so it is called after s1 and s2. By now the object of s4
    // is gone and the Ref to it reads as none.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s1.update", "s2.update", "new.update"}));
}

// What a component makes under its object while the object is being destroyed goes with it,
// through onDisable and onDestroy, and is called no more.
TEST_F(LifecycleTest, ChildMadeWhileItsParentIsDestroyedGoesWithIt) {
    struct Maker : Behaviour<Maker> {
        void onDisable() override {
            // Runs while the parent is already being torn down, so the child appears after that
            // destruction has begun.
            GameObject& child = gameObject().scene().createObject("child", &gameObject());
            child.addComponent<Recorder>().label = "child";
        }
    };
    GameObject& o = engine.createObject("o");
    o.addComponent<Maker>();
    engine.runFrame(0.02);
    engine.destroyImmediate(o);
    // Exactly one of each shows that the late child was neither forgotten nor torn down twice.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "child.disable"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "child.destroy"), 1);
    g_calls.clear();
    engine.runFrame(0.02);
    EXPECT_TRUE(g_calls.empty());
}

// Lookups by type follow every change of an object's components, also between two asks in
// one frame, and a component being destroyed is no longer found.
TEST_F(LifecycleTest, ComponentLookupsFollowAddsAndDestroys) {
    struct Shape : Behaviour<Shape> {};
    // Round has Shape as its base, so asking for Shape must find it as well.
    struct Round : Behaviour<Round, Shape> {};
    GameObject& o = engine.createObject("o");
    // Asks before any component exists, so a "none" answer that was remembered too long would make
    // the next lookup fail.
    EXPECT_EQ(o.getComponent<Shape>(), nullptr);
    Shape& first = o.addComponent<Shape>();
    EXPECT_EQ(o.getComponent<Shape>(), &first);
    Round& second = o.addComponent<Round>();
    EXPECT_EQ(o.getComponents<Shape>(), (std::vector<Shape*>{&first, &second}));
    EXPECT_EQ(o.getComponent<Round>(), &second);
    engine.destroy(first);
    EXPECT_EQ(o.getComponent<Shape>(), &second) << "marked for destruction: no longer found";
    engine.runFrame(0.02);
    EXPECT_EQ(o.getComponents<Shape>(), (std::vector<Shape*>{&second}));
    // destroyImmediate takes effect at once, so both the exact type and the base type find nothing
    // without a frame in between.
    engine.destroyImmediate(second);
    EXPECT_EQ(o.getComponent<Shape>(), nullptr);
    EXPECT_EQ(o.getComponent<Round>(), nullptr);

    GameObject& parent = engine.createObject("parent");
    GameObject& child = engine.createObject("child", &parent);
    child.addComponent<Round>();
    // Proves the child can be found before its parent is marked, so that the null result below
    // comes from the marking.
    ASSERT_NE(child.getComponent<Shape>(), nullptr);
    engine.destroy(parent);
    EXPECT_EQ(child.getComponent<Shape>(), nullptr) << "its object is marked for destruction with its parent";
}
