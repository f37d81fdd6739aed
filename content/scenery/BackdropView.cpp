/*
 * Draws the 2D backdrop behind perspective cameras in the same scene. buildBackdropBehind makes a
 * separate orthographic camera, takes the backdrop's layer away from the given views and builds
 * the backdrop before the new camera. From then on BackdropView moves that camera sideways with
 * the view and puts the backdrop's objects back on their layer, including those spawned since the
 * last frame.
 */
#include "content/scenery/BackdropView.h"

#include "content/scenery/Backdrop.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "ride/LoopLayerSwitch.h"
#include "scenery/GenerateBackground.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"

namespace velvane::content::scenery {
namespace {

using ride::LoopLayerSwitch;
static_assert(kBackdropLayer != LoopLayerSwitch::kLoopFirstHalf && kBackdropLayer != LoopLayerSwitch::kLoopSecondHalf &&
                  kBackdropLayer != LoopLayerSwitch::kCartInLoop && kBackdropLayer != LoopLayerSwitch::kCartLeavingLoop,
              "a cart in a loop must stay out of the backdrop's view");

void keepOnLayer(vv::GameObject& object) {
    if (object.layer() != kBackdropLayer) object.setLayer(kBackdropLayer);
    for (vv::GameObject* c : object.children()) keepOnLayer(*c);
}

// Climbs to the topmost parent first, so holders and siblings are covered too. A backdrop object
// placed under one of the scene's own objects would therefore pull that whole tree onto the layer.
void keepTreeOnLayer(vv::GameObject* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    keepOnLayer(*object);
}

} // namespace

void BackdropView::lateUpdate() {
    vv::Camera* v = view ? view.get() : vv::Camera::main();
    // If the main camera is this one, following it would mean following itself.
    if (v && &v->gameObject() != &gameObject()) {
        // The view may look back along z (the builder's does): follow it sideways as its screen
        // moves. Not up and down: the hills end a little below the view, and the scene's own
        // ground covers the rest.
        const float along = vv::dot(v->transform().position(), v->transform().right());
        const vv::Vector3 p = transform().position();
        // A view at x = 3 whose right is -x gives along = -3.
        transform().setPosition({along, p.y, p.z});
    }
    keepTreeOnLayer(&gameObject());
    for (const auto& m : members) keepTreeOnLayer(m.get());
    if (sky) keepTreeOnLayer(sky->myStars.spawnedStars.get());
}

Backdrop buildBackdropBehind(vv::Scene& scene, std::initializer_list<vv::Camera*> views) {
    vv::GameObject& eye = scene.createObject("Backdrop Camera");
    eye.transform().setPosition({0, 0, -10});
    auto& camera = eye.addComponent<vv::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    // Must stay below the depth of the views, so that they draw over this picture.
    camera.depth = -10;
    camera.cullingMask = 1 << kBackdropLayer;
    camera.clearFlags = vv::CameraClear::SolidColor;
    camera.backgroundColor = vv::Color::black();
    for (vv::Camera* v : views) {
        if (!v) continue;
        v->cullingMask &= ~(1 << kBackdropLayer);
        // Keeps the colours the backdrop camera has drawn; clearing them would erase the backdrop.
        v->clearFlags = vv::CameraClear::DepthOnly;
    }
    Backdrop backdrop = buildBackdrop(scene, &camera, false);
    auto& follow = eye.addComponent<BackdropView>();
    follow.sky = backdrop.sky;
    for (auto* hill : backdrop.hills)
        if (hill) follow.members.emplace_back(hill->gameObject());
    if (backdrop.weather) follow.members.emplace_back(backdrop.weather->gameObject());
    // Runs once now, after members is filled, so place and layers are right before the first
    // frame.
    follow.lateUpdate();
    return backdrop;
}

} // namespace velvane::content::scenery
