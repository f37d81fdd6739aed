/*
 * Checks the camera's conversions between screen and world, and which camera counts as the main
 * one. The tests place cameras through makeCamera and compare rays or points with the transform's
 * forward axis, with a round trip, or with pixels worked out by hand. The expected values rest on
 * a screen of 1280 x 720 with its origin at the bottom left. No frames are run.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

using namespace vv;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Sets both the field of view and the orthographic size, so the flag alone decides the
    // projection. Each call adds another camera to the engine, which matters to tests that ask for
    // the main one.
    Camera& makeCamera(Vector3 position, Vector3 eulerDegrees, bool orthographic) {
        GameObject& o = engine.createObject("Camera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(eulerDegrees);
        Camera& c = o.addComponent<Camera>();
        c.orthographic = orthographic;
        c.fieldOfView = 50;
        c.orthographicSize = 4;
        return c;
    }

    Engine engine;
};

TEST_F(CameraTest, RayThroughScreenCentreRunsAlongForward) {
    for (bool ortho : {false, true}) {
        Camera& c = makeCamera({3, 2, -7}, {20, 35, 10}, ortho);
        // Half of 1280 x 720, the one pixel whose ray does not lean in perspective.
        const Ray ray = c.screenPointToRay({640, 360});
        EXPECT_TRUE(approxEqual(ray.direction, c.transform().forward(), 1e-5f)) << "orthographic " << ortho;
        // It starts on the near plane, straight ahead of the camera.
        EXPECT_TRUE(approxEqual(ray.origin, c.transform().position() + c.transform().forward() * c.nearClipPlane, 1e-4f));
    }
}

TEST_F(CameraTest, PerspectiveRaysDivergeAndPassThroughTheirPixel) {
    Camera& c = makeCamera({0, 1, -10}, {0, 0, 0}, false);
    const Vector2 pixel{1000, 600};
    const Ray ray = c.screenPointToRay(pixel);
    // Points along one ray share a pixel, so the distance of 25 is arbitrary as long as it lies in
    // front of the camera.
    const Vector3 far = ray.getPoint(25);
    const Vector3 back = c.worldToScreenPoint(far);
    EXPECT_NEAR(back.x, pixel.x, 1e-2f);
    EXPECT_NEAR(back.y, pixel.y, 1e-2f);
    // Up and to the right of the centre: the ray leans that way.
    EXPECT_GT(ray.direction.x, 0);
    // The pixel is 360 right of and 240 above the centre, as screen y grows upwards.
    EXPECT_GT(ray.direction.y, 0);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    struct Case {
        bool ortho;
        Vector3 euler;
        Vector3 point;
    };
    const Case cases[] = {
        {false, {0, 0, 0}, {1, 2, 5}},
        {false, {30, -60, 5}, {-4, 3, 2}},
        {true, {0, 0, 0}, {2.5f, -1, 8}},
        {true, {45, 90, 0}, {6, -2, 1}},
    };
    for (const Case& k : cases) {
        Camera& c = makeCamera({0.5f, 1, -3}, k.euler, k.ortho);
        const Vector3 screen = c.worldToScreenPoint(k.point);
        // The z from the first conversion must be passed back in, since x and y alone fix a line
        // and not a point.
        const Vector3 back = c.screenToWorldPoint(screen);
        EXPECT_TRUE(approxEqual(back, k.point, 1e-3f)) << toString(back) << " vs " << toString(k.point);
        // z is the distance in front of the camera, along its forward axis.
        EXPECT_NEAR(screen.z, dot(k.point - c.transform().position(), c.transform().forward()), 1e-4f);
        // The camera reference is dead after this, so it has to stay the last step of the loop.
        engine.destroyImmediate(c.gameObject());
    }
}

TEST_F(CameraTest, KnownPointsLandOnKnownPixels) {
    Camera& c = makeCamera({0, 0, 0}, {0, 0, 0}, true);
    // Orthographic size 4: the view is 8 m tall and 8 × 16/9 m wide.
    const Vector3 topRight = c.worldToScreenPoint({4.0f * 1280 / 720, 4, 10});
    EXPECT_NEAR(topRight.x, 1280, 1e-2f);
    EXPECT_NEAR(topRight.y, 720, 1e-2f);
    // The view now fills the right half, from pixel 640 to 1280, so its centre moves to 640 + 320
    // = 960 while y stays at 360.
    c.rect = {0.5f, 0, 0.5f, 1};
    const Vector3 centre = c.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 960, 1e-2f);
    EXPECT_NEAR(centre.y, 360, 1e-2f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = makeCamera({}, {}, false);
    Camera& tagged = makeCamera({}, {}, false);
    // With no tag set on either, the camera created first wins.
    EXPECT_EQ(Camera::main(), &first);
    tagged.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    // A disabled camera is passed over even though it carries the tag.
    tagged.setEnabled(false);
    EXPECT_EQ(Camera::main(), &first);
    // Deactivating the object rules out its camera too, and with the tagged one still disabled
    // none is left.
    first.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
