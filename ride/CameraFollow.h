#pragma once
// The ride camera: follows the cart until the ride is won or lost, and on the first ride of a road first flies along it
// (a clip built at run time from the road's pieces); any touch or the space key skips it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace vv {
class Animation;
}

namespace velvane::ride {

class SessionManager;

class CameraFollow : public vv::Behaviour<CameraFollow> {
public:
    bool ShowRoad = false;
    vv::Ref<vv::GameObject> target;
    vv::Vector3 target_Offset;
    float smooth = 1;
    vv::Vector3 horizontal_offset;
    vv::Ref<vv::GameObject> level_parent;
    float CameraShowPathDuration = 0;
    std::vector<vv::Ref<vv::GameObject>> modules;
    bool pathBuilded = false;
    bool AnimationFinished = false;
    vv::Ref<SessionManager> SM;

    void awake() override;
    void start() override;
    void update() override;

    void StopShowingRoad();
    void ShowRoadButton();

private:
    vv::Vector3 followPosition() const;
    vv::Routine preview();
    vv::Routine buildPath();
    void buildClip();

    vv::Ref<vv::Animation> m_player; // the camera's own, taken when created
};

} // namespace velvane::ride
