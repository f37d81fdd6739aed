#include <gtest/gtest.h>

#include "platform/core/Engine.h"

using namespace vv;

namespace {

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
    EXPECT_TRUE(approxEqual(copiedWheel->transform().position(), Vector3{6, 0, 0}, 1e-5f));

    Link* copyLink = copy.getComponent<Link>();
    ASSERT_NE(copyLink, &rootLink);
    EXPECT_EQ(copyLink->value, 7);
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
    source.setActive(false);
    source.addComponent<Link>();
    GameObject& copy = engine.instantiate(source, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_TRUE(approxEqual(copy.transform().position(), Vector3{1, 11, 0}, 1e-5f));
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.getComponent<Link>()->awakeCount, 0);
    copy.setActive(true);
    EXPECT_EQ(copy.getComponent<Link>()->awakeCount, 1);
}

} // namespace
