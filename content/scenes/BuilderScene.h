#pragma once
// The level builder "Builder": the level parent "Level" (the group of the level's pieces,
// holding the two fixed start pieces where every road has them), the ride around it in test-ride
// mode (cart and rider at the start with the test-ride levels, "sm", the collector, the ride's
// screen "Canvas"), the builder camera "BuilderCamera" (BuilderManager, camera, drag-to-pan),
// the inactive preview camera, "SendMail" (preview maker, share report), the loader and the
// builder's screen "BuilderCanvas" (see BuilderCanvas.h). The catalogue is the kit without its
// fixed pieces, in kit order, as draggable copies under the inactive "Catalogue".
// The developer's "SnapTest": the same level parent, "Canvas/Field" for a module index and
// "Canvas/Add", which snaps that module of the kit onto the last piece (TestConnection).
#include <vector>

#include "platform/core/Ref.h"

namespace vv {
class Engine;
class GameObject;
class Scene;
} // namespace vv

namespace velvane::content {

void buildBuilderScene(vv::Scene& scene);
void buildSnapTestScene(vv::Scene& scene);
// "Level": a group holding the two fixed start pieces where every road has them, linked.
vv::GameObject& builderLevelParent(vv::Scene& scene);
// The kit's templates without its fixed pieces, in kit order: what a level may be built from.
std::vector<vv::Ref<vv::GameObject>> placeableModules(vv::Engine& engine);
// The level menu's way in: a "Builder" button on its canvas, at the top left beside the title.
void addBuilderButton(vv::GameObject& canvas);

} // namespace velvane::content
