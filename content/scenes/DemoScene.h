#pragma once
// "Demo": every presentation feature at once — a lit, shadowed scene with a generated mesh, a
// particle effect and a skybox, and a UI panel with a button (with a click sound), a slider, a
// toggle, an input field and texts in English and Russian.
namespace vv {
class Scene;
}

namespace velvane::content {

void buildDemoScene(vv::Scene& scene);

} // namespace velvane::content
