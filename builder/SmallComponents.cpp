/*
 * Implements small behaviours for the builder scene that share no state with one another. Some act
 * on every engine step, such as the drift, the follow and the damped chase; others wait for a
 * start call, a page flip or a key press. Two of them put off their work by starting a routine.
 */
#include "builder/SmallComponents.h"

#include <limits>

#include "builder/BuilderManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/Folders.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::builder {

// The step is not scaled by frame time, so the speed follows the frame rate: an x of 0.1 covers 6
// units in a second at 60 frames.
void CameraMover::update() {
    const vv::Vector3 p = transform().position();
    transform().setPosition({p.x + cameraDirectionAndMagnitude.x, p.y + cameraDirectionAndMagnitude.y, p.z});
}

void builderUI::FlipPage(bool next) {
    const int count = static_cast<int>(pages.size());
    // With three pages, next stops at page 2 and back stops at 0. An empty list with curPage 0
    // also returns here, since 0 >= -1 and 0 < 1.
    if (next ? curPage >= count - 1 : curPage < 1) return;
    // An unset entry has nothing to hide or show but still counts as a page.
    if (pages[static_cast<size_t>(curPage)]) pages[static_cast<size_t>(curPage)]->setActive(false);
    curPage += next ? 1 : -1;
    if (pages[static_cast<size_t>(curPage)]) pages[static_cast<size_t>(curPage)]->setActive(true);
}

void FollowSelectedObj::fixedUpdate() {
    if (AllowFollow && bm && bm->SelObj) transform().setPosition(bm->SelObj->transform().position());
}

void makeChild::start() { startRoutine(reparent()); }

vv::Routine makeChild::reparent() {
    co_await vv::seconds(delay);
    // The parent is tested after the wait, as it may have gone in the meantime.
    if (parent) gameObject().setParent(parent.get(), true);
}

void MakeScrenshot::update() {
    if (vv::Input::getKeyDown(vv::Key::Space)) startRoutine(shoot());
}

vv::Routine MakeScrenshot::shoot() {
    co_await vv::nextFrame();
    (void)vv::ScreenCapture::captureToFile((vv::Folders::persistentDataPath() / "test.png").string(), 4);
}

void TestBuild::update() {
    if (!target) return;
    const vv::Vector3 goal = target->transform().transformPoint({0, 5, -10});
    const vv::Vector3 at = transform().position();
    const float dt = engine().time().deltaTime;
    const float inf = std::numeric_limits<float>::infinity();
    // velocity carries the damping's state from frame to frame, one component per axis, so
    // resetting it between frames would break the smooth motion. The infinite limit leaves the
    // speed uncapped.
    transform().setPosition({vv::mathf::smoothDamp(at.x, goal.x, velocity.x, smoothTime, inf, dt),
                             vv::mathf::smoothDamp(at.y, goal.y, velocity.y, smoothTime, inf, dt),
                             vv::mathf::smoothDamp(at.z, goal.z, velocity.z, smoothTime, inf, dt)});
}

void TrySnap::start() {
    // Clearing first keeps a repeated call from listing sockets twice; without a SnapPiece the
    // list stays empty and count is 0.
    sockets.clear();
    if (const snapping::SnapPiece* piece = gameObject().getComponent<snapping::SnapPiece>())
        for (snapping::SnapSocket* socket : piece->sockets()) sockets.emplace_back(socket);
    count = static_cast<int>(sockets.size());
}

} // namespace velvane::builder
