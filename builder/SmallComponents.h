#pragma once
// The builder's small helpers, each independent and called by no other code:
//   CameraMover        drifts its object by cameraDirectionAndMagnitude every frame (z stays)
//   builderUI          the palette's page flipper: FlipPage(next) hides the current page and
//                      shows its neighbour; nothing past the first or the last page
//   FollowSelectedObj  every physics step, while AllowFollow, stands on the selected module
//   makeChild          before the first frame, waits delay scaled seconds, then becomes a
//                      child of parent, keeping its world pose
//   MakeScrenshot      the space key saves "test.png" (four times the screen) in the data folder
//   TestBuild          smooth-damps its object to 5 above and 10 behind target, in target's frame
//   TrySnap            before the first frame, caches the sockets of the piece on its object
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace velvane::snapping {
class SnapSocket;
}

namespace velvane::builder {

class BuilderManager;

class CameraMover : public vv::Behaviour<CameraMover> {
public:
    vv::Vector2 cameraDirectionAndMagnitude;
    void update() override;
};

class builderUI : public vv::Behaviour<builderUI> {
public:
    int curPage = 0;
    std::vector<vv::Ref<vv::GameObject>> pages;
    void FlipPage(bool next);
};

class FollowSelectedObj : public vv::Behaviour<FollowSelectedObj> {
public:
    bool AllowFollow = true;
    vv::Ref<BuilderManager> bm;
    void fixedUpdate() override;
};

class makeChild : public vv::Behaviour<makeChild> {
public:
    float delay = 0;
    vv::Ref<vv::GameObject> parent;
    void start() override;

private:
    vv::Routine reparent();
};

class MakeScrenshot : public vv::Behaviour<MakeScrenshot> {
public:
    void update() override;

private:
    vv::Routine shoot();
};

class TestBuild : public vv::Behaviour<TestBuild> {
public:
    vv::Ref<vv::GameObject> target;
    float smoothTime = 0.3f;
    vv::Vector3 velocity;
    void update() override;
};

class TrySnap : public vv::Behaviour<TrySnap> {
public:
    std::vector<vv::Ref<snapping::SnapSocket>> sockets;
    int count = 0;
    void start() override;
};

} // namespace velvane::builder
