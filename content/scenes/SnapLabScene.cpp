/*
 * Builds a scene for trying out snapping by hand: a few loose modules, two buttons that spawn more
 * objects, and a line of text that explains a failed fit. Module templates are registered first,
 * because both the loose modules and the spawners' prefabs are fetched from them by name. After
 * that the scene runs on its components, with FitReason polling the dragged pieces each frame.
 */
#include "content/scenes/SnapScenes.h"

#include "content/scenes/UiParts.h"
#include "content/track/ModuleCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalizedText.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "snapping/InGameSnappable.h"
#include "snapping/samples/AnyObjectSpawner.h"
#include "snapping/samples/SnappableSpawner.h"

namespace velvane::content {
namespace {

// The camera stands this far before the plane of the track, which held pieces keep to.
constexpr float kCameraDistance = 24;

struct LooseModule {
    const char* name;
    vv::Vector3 position;
};
// Modules run from their origin towards −x: these lie apart, left of "straight"'s exit.
constexpr LooseModule kModules[] = {{"straight", {0, 0, 0}}, {"flatShort", {-16, 4, 0}}, {"boost", {-22, -5, 0}}};

// Shows, while a drag does not snap, why its nearest candidate does not fit.
class FitReason : public vv::Behaviour<FitReason> {
public:
    vv::Ref<vv::GameObject> label;

    void lateUpdate() override {
        std::string why;
        // Pieces that aren't being dragged are skipped. If several are dragged at once, the last
        // one found decides the text; with no drag it stays empty.
        for (const snapping::InGameSnappable* s : engine().findObjectsOfType<snapping::InGameSnappable>())
            if (s->currentDrag) why = s->currentDrag->whyNotSnapped();
        // The label is touched only when the reason changes, not every frame.
        if (!label || why == m_shown) return;
        m_shown = why;
        label->setActive(!why.empty());
        if (!why.empty()) label->getComponent<vv::LocalizedText>()->show("snaplab.why_not", {why});
    }

private:
    std::string m_shown;
};

void buildWorld(vv::Scene& scene) {
    vv::GameObject& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    // Looking along +z, a little down onto the road tops: a ray level with a road would only
    // graze its surface.
    camera.transform().setPosition({-15, kCameraDistance * 0.3f, -kCameraDistance});
    // The pitch matches the position: the camera is 0.3 × 24 = 7.2 up, and atan(7.2 / 24) ≈ 16.7°,
    // so the centre of the view meets the plane z = 0 at height 0. Change the height factor and
    // this angle together.
    camera.transform().setEulerAngles({16.7f, 0, 0});
    auto& view = camera.addComponent<vv::Camera>();
    view.clearFlags = vv::CameraClear::SolidColor;
    view.backgroundColor = {0.55f, 0.7f, 0.85f, 1};

    vv::GameObject& sun = scene.createObject("Sun");
    sun.transform().setEulerAngles({40, 20, 0});
    sun.addComponent<vv::Light>().shadows = vv::LightShadows::Soft;

    vv::Engine& engine = scene.engine();
    for (const LooseModule& m : kModules) {
        // Dereferenced directly, so each name in kModules has to be a registered template.
        vv::GameObject& module = engine.instantiate(*track::moduleTemplate(engine, m.name), m.position,
                                                    vv::Quaternion::identity());
        module.setName(m.name);
        track::makeDraggable(module, true);
    }
}

void buildButtons(vv::Scene& scene) {
    vv::Engine& engine = scene.engine();
    vv::GameObject& spawners = scene.createObject("Spawners");
    auto& pieces = spawners.addComponent<snapping::SnappableSpawner>();
    pieces.prefabToSpawn = track::moduleTemplate(engine, "flatShort");
    // Equal to the camera's distance from the track plane, so new pieces start about where the
    // loose modules lie.
    pieces.initialDistanceToSpawnAt = kCameraDistance;
    auto& objects = spawners.addComponent<snapping::AnyObjectSpawner>();
    objects.prefabToSpawn = track::moduleTemplate(engine, "Coin");
    objects.distanceToSpawnAt = kCameraDistance;

    vv::GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    vv::Ref<snapping::SnappableSpawner> piecesRef(pieces);
    vv::Ref<snapping::AnyObjectSpawner> objectsRef(objects);
    scenes::parts::localButton(canvas, "SpawnPiece", "snaplab.spawn_piece", {{200, 56}, {130, -50}, {0, 1}},
                               scenes::parts::kButton)
        .onClick.addListener([piecesRef] {
            if (piecesRef) piecesRef->SpawnGhostToMouse();
        });
    scenes::parts::localButton(canvas, "SpawnObject", "snaplab.spawn_object", {{200, 56}, {350, -50}, {0, 1}},
                               scenes::parts::kButton)
        .onClick.addListener([objectsRef] {
            if (objectsRef) objectsRef->SpawnToMouse();
        });
    vv::Text& why = scenes::parts::localText(canvas, "WhyNot", "snaplab.why_not", {{1000, 40}, {0, 40}, {0.5f, 0}}, 24,
                                             vv::TextAnchor::MiddleCenter, vv::Color::white(), {""});
    // Must start hidden to agree with FitReason, whose stored reason starts empty: with no drag it
    // sees no change and would leave a visible label on screen.
    why.gameObject().setActive(false);
    spawners.addComponent<FitReason>().label = &why.gameObject();
}

} // namespace

void buildSnapLabScene(vv::Scene& scene) {
    track::registerModuleTemplates(scene.engine());
    buildWorld(scene);
    buildButtons(scene);
}

} // namespace velvane::content
