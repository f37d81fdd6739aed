/*
 * Casts rays at a fixed row of colliders and checks what they hit, in what order and through which
 * filters, along with collider bounds. The fixture lays a solid box, a trigger, a dynamic body and
 * a distant sphere along the x axis, and the tests either query that row or add shapes beside it.
 * Most tests never run a frame, so the queries themselves must pick up newly built objects and
 * edits.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace vv;

namespace {

class QueryTest : public test::PhysicsFixture {
protected:
    // Seen from the origin along +x, the surfaces facing the ray lie at 4.5, 9, 14.5 and 398.
    void SetUp() override {
        near = &staticBox("near", {5, 0, 0}, Vector3::one());
        zone = &staticBox("zone", {10, 0, 0}, {2, 2, 2});
        zone->getComponent<BoxCollider>()->setIsTrigger(true);
        body = &dynamicBox("body", {15, 0, 0}).gameObject();
        // Without gravity the body stays on the x axis even in a test that steps the world.
        body->getComponent<Rigidbody>()->setUseGravity(false);
        hidden = &engine.createObject("hidden");
        hidden->transform().setPosition({400, 0, 0});
        hidden->addComponent<SphereCollider>().setRadius(2);
        hidden->setLayer(5);
    }
    // These point to objects created in the engine and are set anew for each test; nothing here
    // deletes them.
    GameObject* near = nullptr;
    GameObject* zone = nullptr;
    GameObject* body = nullptr;
    GameObject* hidden = nullptr;
};

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    const auto hits = Physics::raycastAll(Ray::make({0, 0, 0}, Vector3::right()));
    ASSERT_EQ(hits.size(), 4u);
    const GameObject* order[] = {near, zone, body, hidden};
    // Object centre minus half its size or its radius: 5 - 0.5, 10 - 1, 15 - 0.5 and 400 - 2.
    const float distances[] = {4.5f, 9.0f, 14.5f, 398.0f};
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(&hits[i].gameObject(), order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
        EXPECT_TRUE(approxEqual(hits[i].point, {distances[i], 0, 0}, 1e-3f));
        EXPECT_TRUE(approxEqual(hits[i].normal, Vector3::left(), 1e-3f));
    }
    EXPECT_EQ(hits[2].rigidbody(), body->getComponent<Rigidbody>());
    EXPECT_EQ(hits[0].rigidbody(), nullptr);
}

TEST_F(QueryTest, FiltersByDistanceTriggersAndLayers) {
    const Ray ray = Ray::make({0, 0, 0}, Vector3::right());
    // Within 12 lie the box at 4.5 and the trigger at 9; the body at 14.5 is out of reach.
    EXPECT_EQ(Physics::raycastAll(ray, 12).size(), 2u);
    // The last argument leaves triggers out, which drops the zone and keeps the other three.
    EXPECT_EQ(Physics::raycastAll(ray, Physics::kInfinity, Physics::kAllLayers, false).size(), 3u);
    // The mask has one bit per layer, and clearing bit 5 drops the hidden sphere.
    EXPECT_EQ(Physics::raycastAll(ray, Physics::kInfinity, ~(1 << 5)).size(), 3u);

    RaycastHit hit;
    // From x = 7 the zone comes first, so reaching the body shows that the trigger was skipped and
    // did not end the ray.
    ASSERT_TRUE(Physics::raycast(Ray::make({7, 0, 0}, Vector3::right()), hit, Physics::kInfinity, Physics::kAllLayers, false));
    EXPECT_EQ(&hit.gameObject(), body);
    // The zone's face is 2 away from here, beyond the reach of 1.5.
    EXPECT_FALSE(Physics::raycast(Ray::make({7, 0, 0}, Vector3::right()), hit, 1.5f));
    EXPECT_FALSE(Physics::raycast(Ray::make({5, 0, 0}, Vector3::left()), hit)) << "starts inside the box";
}

TEST_F(QueryTest, BoundsFollowTheShapeAndADisabledColliderIsGone) {
    GameObject& slab = staticBox("slab", {0, 20, 0}, {2, 1, 4}, Quaternion::euler(0, 90, 0));
    slab.transform().setLocalScale({1, 2, 1});
    BoxCollider& box = *slab.getComponent<BoxCollider>();
    const Bounds b = box.bounds();
    EXPECT_TRUE(approxEqual(b.center, {0, 20, 0}, 1e-4f));
    // Local scale gives 2 x 2 x 4, and the quarter turn then swaps x and z to give 4 x 2 x 2.
    EXPECT_TRUE(approxEqual(b.size(), {4, 2, 2}, 1e-3f)) << "turned a quarter about y, twice as tall";
    EXPECT_TRUE(approxEqual(body->getComponent<BoxCollider>()->bounds().center, {15, 0, 0}, 1e-4f));

    RaycastHit hit;
    const Ray down = Ray::make({0, 30, 0}, Vector3::down());
    // The slab's top is at y 21, 9 below the start, and a reach of 15 ends well above the rest of
    // the scene.
    EXPECT_TRUE(Physics::raycast(down, hit, 15));
    box.setEnabled(false);
    EXPECT_FALSE(Physics::raycast(down, hit, 15));
    EXPECT_EQ(box.bounds().size(), Vector3::zero());
    box.setEnabled(true);
    EXPECT_TRUE(Physics::raycast(down, hit, 15));
}

TEST_F(QueryTest, HitsTheTriangleOfAStaticMesh) {
    GameObject& floor = engine.createObject("floor");
    floor.transform().setPosition({0, -10, 0});
    floor.transform().setLocalScale({2, 1, 2});
    // The index triples are (4,4,4), (0,2,1) and (0,3,2). The first has no area but still counts
    // as triangle 0, so the other two keep the numbers 1 and 2.
    floor.addComponent<MeshCollider>().setSharedMesh(
        CollisionMesh{{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {5, 5, 5}}, {4, 4, 4, 0, 2, 1, 0, 3, 2}});
    RaycastHit hit;
    // Undoing the scale of 2 puts the ray at x -0.75, z 0.75, on the side of the diagonal covered
    // by vertices 0, 3 and 2, which is triangle 2.
    ASSERT_TRUE(Physics::raycast(Ray::make({-1.5f, 0, 1.5f}, Vector3::down()), hit));
    EXPECT_EQ(&hit.gameObject(), &floor);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 2) << "indices of the source mesh, past the degenerate first triangle";
    EXPECT_FALSE(Physics::raycast(Ray::make({-2.5f, 0, 0}, Vector3::down()), hit)) << "scaled to 4 × 4 m";
}

// Queries between frames see every edit made since the last one: a move, a new parent that
// carries the collider away, a layer change — and nothing stale after several queries.
TEST_F(QueryTest, QueriesSeeEditsMadeSinceTheLastQuery) {
    const Ray ray = Ray::make({0, 0, 0}, Vector3::right());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(&hit.gameObject(), near);

    near->transform().setPosition({0, 50, 0});
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(&hit.gameObject(), zone) << "moved out of the ray";

    GameObject& carrier = engine.createObject("carrier");
    carrier.transform().setPosition({0, -50, 0});
    // This query takes in the new carrier and its position, so the change of parent is the one
    // edit left for the next query to notice.
    ASSERT_TRUE(Physics::raycast(ray, hit));
    // False keeps the local position instead of the world one, so the zone lands at (10, -50, 0),
    // off the ray.
    zone->setParent(&carrier, false);
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(&hit.gameObject(), body) << "carried off by its new parent";

    body->setLayer(5);
    // The near box and the zone are already off the ray, and the body now shares layer 5 with the
    // hidden sphere, so the mask leaves nothing to hit.
    EXPECT_FALSE(Physics::raycast(ray, hit, Physics::kInfinity, ~(1 << 5))) << "the body left the layers asked for";
}

// A trigger riding on a body goes where the body goes, also when nothing else in the scene
// moves between the steps.
TEST_F(QueryTest, ATriggerOnAFallingBodyFollowsIt) {
    Rigidbody& faller = dynamicBox("faller", {20, 100, 0});
    GameObject& halo = engine.createObject("halo", &faller.gameObject());
    halo.addComponent<SphereCollider>().setRadius(3);
    halo.getComponent<SphereCollider>()->setIsTrigger(true);
    runSeconds(1);
    const float y = faller.position().y;
    // The fall must exceed the halo's radius of 3. Otherwise a trigger left behind at y 100 could
    // still be hit at the body's height.
    ASSERT_LT(y, 97.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray::make({0, y, 0}, Vector3::right()), hit));
    EXPECT_EQ(&hit.gameObject(), &halo);
    // The halo's near side is at 20 - 3 = 17, ahead of the falling box's own face at 19.5.
    EXPECT_NEAR(hit.distance, 17.0f, 0.05f);
}

} // namespace
