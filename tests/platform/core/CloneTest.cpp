/*
 * Checks that instantiate copies an object with its children and components, and that references
 * between copied parts point into the copy while references to anything else stay as they were.
 * Sources are mostly templates, which live in a scene of their own where awake does not run, so a
 * component's awake count shows when a copy comes alive. The tests build a source, clone it and
 * compare pointers, poses and awake counts on the result.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace vv;

namespace {

// Holds a reference of each kind the remapping has to handle, to an object, to a component and
// inside a vector, plus a plain value that must be copied unchanged.
class Link : public Behaviour<Link> {
public:
    Ref<GameObject> target;
    Ref<Link> peer;
    std::vector<Ref<GameObject>> list;
    int value = 0;
    int awakeCount = 0;
    void awake() override { ++awakeCount; }
};

TEST(Clone, CopiesHierarchyRenamesRootAndRemapsInnerReferences) {
    Engine engine;
    GameObject& outside = engine.createObject("outside");
    GameObject& root = engine.templates().createObject("Cart");
    GameObject& wheel = root.scene().createObject("Wheel", &root);
    wheel.setTag("dravo");
    wheel.transform().setLocalPosition({1, 0, 0});
    Link& rootLink = root.addComponent<Link>();
    Link& wheelLink = wheel.addComponent<Link>();
    rootLink.target = wheel;
    rootLink.peer = wheelLink;
    rootLink.list = {Ref<GameObject>(wheel), Ref<GameObject>(outside)};
    rootLink.value = 7;
    wheelLink.target = outside;
    EXPECT_EQ(rootLink.awakeCount, 0) << "templates are not live";

    GameObject& copy = engine.instantiate(root, Vector3{5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(copy.name(), "Cart(Clone)");
    GameObject* copiedWheel = copy.find("Wheel");
    ASSERT_NE(copiedWheel, nullptr);
    EXPECT_EQ(copiedWheel->tag(), "dravo");
    // The copy's root is at x = 5 and the wheel's local offset adds 1.
    EXPECT_TRUE(approxEqual(copiedWheel->transform().position(), Vector3{6, 0, 0}, 1e-5f));

    Link* copyLink = copy.getComponent<Link>();
    ASSERT_NE(copyLink, &rootLink);
    EXPECT_EQ(copyLink->value, 7);
    // The template's count of 0 is copied, then awake runs once on the live copy.
    EXPECT_EQ(copyLink->awakeCount, 1);
    EXPECT_EQ(copyLink->target.get(), copiedWheel) << "inner object reference remapped";
    EXPECT_EQ(copyLink->peer.get(), copiedWheel->getComponent<Link>()) << "inner component reference remapped";
    EXPECT_EQ(copyLink->list[0].get(), copiedWheel);
    EXPECT_EQ(copyLink->list[1].get(), &outside) << "outer reference kept";
    EXPECT_EQ(copiedWheel->getComponent<Link>()->target.get(), &outside);
    EXPECT_EQ(rootLink.target.get(), &wheel) << "the source is untouched";
}

TEST(Clone, UnderParentKeepsLocalPoseAndInactiveSourceStaysInactive) {
    Engine engine;
    GameObject& parent = engine.createObject("road");
    parent.transform().setPosition({0, 10, 0});
    GameObject& source = engine.createObject("Coin");
    source.transform().setLocalPosition({1, 1, 0});
    // Switched off before the component is added, so awake has not run on the source and the copy
    // starts from a count of 0.
    source.setActive(false);
    source.addComponent<Link>();
    GameObject& copy = engine.instantiate(source, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    // The source's local (1, 1, 0) is kept under a parent at y = 10, giving (1, 11, 0).
    EXPECT_TRUE(approxEqual(copy.transform().position(), Vector3{1, 11, 0}, 1e-5f));
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.getComponent<Link>()->awakeCount, 0);
    copy.setActive(true);
    EXPECT_EQ(copy.getComponent<Link>()->awakeCount, 1);
}

// Each copy's references lead into that copy, also when one template is cloned again and
// again, when a template part is being destroyed, and when a copy constructor clones too.
TEST(Clone, EachCopyRemapsOntoItselfOnly) {
    struct Nested : Behaviour<Nested> {
        Ref<Link> inner;
        Ref<GameObject> made;
        const GameObject* spawn = nullptr;
        Nested() = default;
        // Runs while the outer clone is still in progress, so the inner instantiate must not
        // disturb the references the outer one has yet to remap. made is not taken from other;
        // each copy gets its own.
        Nested(const Nested& other) : Behaviour(other), inner(other.inner), spawn(other.spawn) {
            if (spawn) made = Engine::current().instantiate(*spawn);
        }
    };
    Engine engine;
    GameObject& spawn = engine.templates().createObject("Spark");
    spawn.addComponent<Link>().target = spawn;
    GameObject& root = engine.templates().createObject("Cart");
    GameObject& wheel = root.scene().createObject("Wheel", &root);
    Link& wheelLink = wheel.addComponent<Link>();
    Link& doomed = wheel.addComponent<Link>();
    wheelLink.target = root;
    wheelLink.peer = doomed;
    Nested& nested = root.addComponent<Nested>();
    nested.inner = wheelLink;
    nested.spawn = &spawn;
    // No frame runs between this and the cloning, so the part is still waiting to be destroyed
    // when its owner is copied.
    engine.destroy(doomed);

    // Repeated so that a mapping left over from an earlier round would show as a reference into an
    // older copy.
    for (int i = 0; i < 3; ++i) {
        GameObject& copy = engine.instantiate(root);
        GameObject* copiedWheel = copy.find("Wheel");
        ASSERT_NE(copiedWheel, nullptr);
        Link* link = copiedWheel->getComponent<Link>();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(copiedWheel->getComponents<Link>().size(), 1u) << "a part being destroyed is not copied";
        EXPECT_EQ(link->target.get(), &copy);
        EXPECT_FALSE(link->peer) << "a reference to the part not copied reads none";
        const Nested* copiedNested = copy.getComponent<Nested>();
        EXPECT_EQ(copiedNested->inner.get(), link);
        ASSERT_TRUE(copiedNested->made);
        EXPECT_EQ(copiedNested->made->getComponent<Link>()->target.get(), copiedNested->made.get())
            << "the inner clone remaps onto its own copy";
    }
    EXPECT_EQ(wheelLink.target.get(), &root) << "the source is untouched";
    EXPECT_EQ(nested.inner.get(), &wheelLink);
}

} // namespace
