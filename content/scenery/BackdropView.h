#pragma once
// The backdrop behind a perspective view: the backdrop's own orthographic camera, drawn
// first, follows the view it stands behind (the main camera unless `view` is set) along that
// view's right, so the hills scroll the way the screen moves. Every frame it keeps the
// backdrop's objects (and what they spawn: holders, copies, stars, splashes) on kBackdropLayer,
// which only the backdrop camera draws.
// buildBackdropBehind puts one in a scene.
#include <initializer_list>
#include <vector>

#include "content/scenery/Backdrop.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Camera;
class Scene;
}
namespace velvane::scenery {
class TimeandSky;
}

namespace velvane::content::scenery {

class BackdropView : public vv::Behaviour<BackdropView> {
public:
    vv::Ref<vv::Camera> view;
    // The backdrop's objects; each is kept on the layer from its topmost ancestor down.
    std::vector<vv::Ref<vv::GameObject>> members;
    vv::Ref<velvane::scenery::TimeandSky> sky; // its star field comes and goes with the clock

    void lateUpdate() override;
};

// Puts a backdrop behind perspective views: its own camera, drawn first, and the views clear
// only depth and no longer draw the backdrop's layer.
Backdrop buildBackdropBehind(vv::Scene& scene, std::initializer_list<vv::Camera*> views);

} // namespace velvane::content::scenery
