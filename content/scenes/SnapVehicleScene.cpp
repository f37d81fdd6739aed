/*
 * Builds a drivable vehicle out of snapped pieces, on a field where a spawner drops crates.
 * Chassis and wheels share one base, a SnapPiece with its own Rigidbody and a "Sockets" holder;
 * sideSocket adds the connection points to that holder, and buildVehicle snaps each wheel's socket
 * to one on the chassis. The engine block is set to full power during the build, so the vehicle
 * needs no input to move off. One button triggers the physics sample.
 */
#include "content/scenes/SnapScenes.h"

#include <memory>

#include "content/scenes/UiParts.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuilder.h"
#include "snapping/PhysicsJoints.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"
#include "snapping/samples/EngineBlock.h"
#include "snapping/samples/ManageRigidBodies.h"
#include "snapping/samples/WallSpawner.h"
#include "snapping/samples/WheelBlock.h"

namespace velvane::content {
namespace {

using vv::Quaternion;
using vv::Vector3;

// The engine's torque at each wheel (N·m) and the masses (kg) that make the sample drive: about
// 5 m/s² off the line, within what the tyres grip.
constexpr float kWheelTorque = 200;
constexpr float kChassisMass = 300;
constexpr float kWheelMass = 20;
constexpr float kWheelRadius = 0.4f;
// Also the key by which crateTemplate finds a crate made earlier.
constexpr char kCrateTemplate[] = "SnapVehicle crate";

// Made on the first call and then shared: each socket built here points to the same joint object,
// so a change to its settings would reach all the wheels.
const std::shared_ptr<snapping::SnapJoint>& fixedJoint() {
    static const std::shared_ptr<snapping::SnapJoint> joint = std::make_shared<snapping::PhysicsFixedJoint>();
    return joint;
}

// Adds the visible shape as a child with its own scale, so the piece itself stays unscaled and its
// colliders and socket positions keep their sizes in metres. The material is new for each call, so
// recolouring one mesh leaves the others alone.
vv::GameObject& meshChild(vv::GameObject& parent, const char* name, vv::PrimitiveType type, Vector3 scale,
                          vv::Color color) {
    vv::GameObject& object = vv::createPrimitive(type, name, &parent);
    object.transform().setLocalScale(scale);
    object.getComponent<vv::MeshRenderer>()->setSharedMaterial(vv::Material::create(color));
    return object;
}

// A socket on the piece at a local point, its out direction along the x axis, up +y.
snapping::SnapSocket& sideSocket(vv::GameObject& piece, const char* name, Vector3 at, float outX) {
    // The piece must already have its "Sockets" child, which piece() creates.
    vv::GameObject& holder = *piece.find("Sockets");
    vv::GameObject& object = piece.scene().createObject(name, &holder);
    object.transform().setLocalPosition(at);
    object.transform().setLocalRotation(Quaternion::lookRotation({outX, 0, 0}, Vector3::up()));
    auto& socket = object.addComponent<snapping::SnapSocket>();
    socket.sharedJoint = fixedJoint();
    return socket;
}

// The common base of chassis and wheels. Each gets a Rigidbody of its own, since the fixed joint
// couples two separate bodies.
vv::GameObject& piece(vv::Scene& scene, const char* name, Vector3 at, float mass) {
    vv::GameObject& object = scene.createObject(name);
    object.transform().setPosition(at);
    object.addComponent<snapping::SnapPiece>();
    scene.createObject("Sockets", &object);
    object.addComponent<vv::Rigidbody>().setMass(mass);
    return object;
}

// A wheel block whose socket faces the chassis side it goes on (outX of that side's socket).
snapping::SnapSocket& wheel(vv::Scene& scene, const char* name, Vector3 at, float chassisOutX) {
    vv::GameObject& w = piece(scene, name, at, kWheelMass);
    // The collider sits on an object beside the tyre, not above it, so turning the tyre doesn't
    // turn the collider.
    vv::GameObject& suspension = scene.createObject("Suspension", &w);
    auto& collider = suspension.addComponent<vv::WheelCollider>();
    collider.setRadius(kWheelRadius);
    collider.setSuspensionDistance(0.25f);
    collider.setSuspensionSpring({20000, 2000, 0.5f});
    // The tyre turns about its own x (the axle); the cylinder inside lies along it.
    vv::GameObject& tyre = scene.createObject("Tyre", &w);
    meshChild(tyre, "Rim", vv::PrimitiveType::Cylinder, {0.8f, 0.12f, 0.8f}, {0.15f, 0.15f, 0.17f, 1})
        .transform()
        .setLocalRotation(Quaternion::euler(0, 0, 90));
    // At 0.82 the spoke is slightly longer than the rim's 0.8 and pokes out at both ends, which
    // makes the turning visible.
    meshChild(tyre, "Spoke", vv::PrimitiveType::Cube, {0.3f, 0.82f, 0.12f}, {0.9f, 0.75f, 0.2f, 1});
    w.addComponent<snapping::WheelBlock>().childWheelToSpinFast = &tyre;
    // The socket faces against the chassis side. For the right side, chassisOutX = 1 puts it at x
    // = −0.2 facing −x; it meets the chassis socket at x = 0.8 facing +x, so the snapped wheel is
    // centred at x = 1.0, clear of the body's edge at 0.8.
    return sideSocket(w, "axle", {chassisOutX * -0.2f, 0, 0}, -chassisOutX);
}

// Returns the crate already among the engine's templates, or makes it on first use, so building
// the scene again doesn't add a second one.
vv::GameObject& crateTemplate(vv::Engine& engine) {
    for (vv::GameObject* root : engine.templates().rootObjects())
        if (root->name() == kCrateTemplate) return *root;
    vv::GameObject& crate = engine.templates().createObject(kCrateTemplate);
    crate.addComponent<vv::MeshFilter>().mesh = vv::primitives::cube();
    crate.addComponent<vv::MeshRenderer>().setSharedMaterial(vv::Material::create({0.7f, 0.5f, 0.3f, 1}));
    crate.addComponent<vv::BoxCollider>();
    return crate;
}

void buildWorld(vv::Scene& scene) {
    vv::GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({13, 6, -5});
    camera.transform().lookAt({0, 0.5f, 12});
    auto& view = camera.addComponent<vv::Camera>();
    view.clearFlags = vv::CameraClear::SolidColor;
    view.backgroundColor = {0.55f, 0.7f, 0.85f, 1};

    vv::GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({45, -30, 0});
    sun.addComponent<vv::Light>().shadows = vv::LightShadows::Soft;

    // A 60 m × 120 m field (the plane mesh is 10 m square).
    vv::GameObject& ground = vv::createPrimitive(vv::PrimitiveType::Plane, "Ground");
    // Centred at z = 40 with a length of 120, the field runs from −20 to 100, leaving most of it
    // ahead of the vehicle, which starts at 0 and drives along +z.
    ground.transform().setPosition({0, 0, 40});
    ground.transform().setLocalScale({6, 1, 12});
    ground.getComponent<vv::MeshRenderer>()->setSharedMaterial(vv::Material::create({0.45f, 0.65f, 0.35f, 1}));
    auto& floor = ground.addComponent<vv::BoxCollider>();
    // Sizes are in local units and grow with the scale: 10 × 6 = 60 and 10 × 12 = 120. The box is
    // 0.1 thick and centred 0.05 down, so its top lies level with the visible plane at y = 0.
    floor.setSize({10, 0.1f, 10});
    floor.setCenter({0, -0.05f, 0});

    vv::GameObject& drop = scene.createObject("Crate drop");
    // At x = 5 the crates fall well outside the wheels, which are centred at x = ±1.
    drop.transform().setPosition({5, 6, 18});
    auto& spawner = scene.createObject("Wall spawner").addComponent<snapping::WallSpawner>();
    spawner.prefabToSpawn = &crateTemplate(scene.engine());
    spawner.spawnLocation = &drop;
}

void buildVehicle(vv::Scene& scene) {
    // The chassis sockets end up at 0.9 − 0.1 = 0.8 above the ground. Wheel radius plus suspension
    // travel is 0.4 + 0.25 = 0.65, so the vehicle starts with 0.15 to spare and settles, instead
    // of starting inside the ground.
    vv::GameObject& chassis = piece(scene, "Chassis", {0, 0.9f, 0}, kChassisMass);
    chassis.addComponent<vv::BoxCollider>().setSize({1.6f, 0.4f, 3});
    meshChild(chassis, "Body", vv::PrimitiveType::Cube, {1.6f, 0.4f, 3}, {0.8f, 0.2f, 0.2f, 1});
    auto& block = chassis.addComponent<snapping::EngineBlock>();
    block.maxPower = kWheelTorque;
    block.currentPowerSentToEachComponent = kWheelTorque;

    struct Corner {
        const char* socket;
        const char* wheel;
        float x, z;
    };
    // x is just the side, −1 or 1; it mirrors positions and also serves as the socket's out
    // direction. z is the real distance along the chassis.
    constexpr Corner kCorners[] = {{"front left", "Wheel FL", -1, 1.1f},
                                   {"front right", "Wheel FR", 1, 1.1f},
                                   {"rear left", "Wheel RL", -1, -1.1f},
                                   {"rear right", "Wheel RR", 1, -1.1f}};
    for (const Corner& c : kCorners) {
        // For "front right" the chassis socket is at (0.8, −0.1, 1.1) facing +x, and its wheel is
        // first built at (4, 0.5, 3.3), far enough out not to overlap the chassis or another wheel
        // before it snaps.
        snapping::SnapSocket& side = sideSocket(chassis, c.socket, {c.x * 0.8f, -0.1f, c.z}, c.x);
        // Laid out beside the chassis, then snapped on: the link couples them with a fixed joint.
        snapping::SnapSocket& axle = wheel(scene, c.wheel, {c.x * 4, 0.5f, c.z * 3}, c.x);
        axle.SnapTo(side, true, true);
    }
}

void buildButtons(vv::Scene& scene) {
    vv::GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    vv::Button& physics = scenes::parts::localButton(canvas, "Physics", "snapvehicle.physics",
                                                     {{200, 56}, {130, -50}, {0, 1}}, scenes::parts::kButton);
    // The component lives on the button's own object; the listener still tests its Ref before the
    // call.
    auto& manage = physics.gameObject().addComponent<snapping::ManageRigidBodies>();
    vv::Ref<snapping::ManageRigidBodies> ref(manage);
    physics.onClick.addListener([ref] {
        if (ref) ref->EnablePhysicsObject();
    });
}

} // namespace

void buildSnapVehicleScene(vv::Scene& scene) {
    buildWorld(scene);
    buildVehicle(scene);
    buildButtons(scene);
}

} // namespace velvane::content
