/*
 * Sets up a plain scene for adding modules by hand: a TestConnection on the camera receives the
 * level parent, the placeable modules and a text field, and the "Add" button calls its addModule.
 * Templates are registered before the module list is requested.
 */
#include "builder/TestConnection.h"
#include "content/scenes/BuilderScene.h"
#include "content/track/ModuleCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiBuilder.h"

namespace velvane::content {

void buildSnapTestScene(vv::Scene& scene) {
    vv::Engine& engine = scene.engine();
    track::registerModuleTemplates(engine);
    vv::GameObject& level = builderLevelParent(scene);
    scene.createObject("Sun").addComponent<vv::Light>();

    vv::GameObject& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    // Faces −z, dipping 8°. Over the offset's 28 units that falls 28 × tan 8° ≈ 3.9, close to its
    // height of 4, so the view aims near the point the offset starts from.
    camera.transform().setRotation(vv::Quaternion::euler(8, 180, 0));
    camera.addComponent<vv::Camera>().farClipPlane = 1000;
    auto& harness = camera.addComponent<builder::TestConnection>();
    harness.levelParent = level;
    harness.target_Offset = {0, 4, 28};
    harness.horizontal_offset = {-6, 0, 0};
    harness.possibleModules = placeableModules(engine);

    vv::GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    harness.Textfield = &vv::ui::makeInputField(canvas, "Field", "module index", {{200, 48}, {20, -20}, {0, 1}});
    vv::ui::makeButton(canvas, "Add", "Add", {{140, 48}, {240, -20}, {0, 1}})
        .onClick.bind(harness, &builder::TestConnection::addModule);
}

} // namespace velvane::content
