/*
 * Moves the camera either by a smoothed follow of target or by a clip built from the road's
 * pieces. start() decides whether preview() runs; preview() waits for buildPath() to fill modules,
 * lets buildClip() start the flight and waits for it to end. ShowRoad is the switch between the
 * two: while it is set, update() leaves the position alone. Both ways out of a flight, its natural
 * end and StopShowingRoad(), put the camera at the follow position and restart the score.
 */
#include "ride/CameraFollow.h"

#include <algorithm>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/AnimationCurve.h"
#include "ride/SessionManager.h"

namespace velvane::ride {
namespace {
constexpr const char* kPreviewClip = "ShowRoad";
}

// Without a target this is the camera's own position, so callers that move the camera here leave
// it where it is.
vv::Vector3 CameraFollow::followPosition() const {
    return target ? target->transform().position() + target_Offset + horizontal_offset : transform().position();
}

void CameraFollow::awake() { m_player = gameObject().getComponent<vv::Animation>(); }

void CameraFollow::start() {
    // The camera's placement at start becomes the distance kept from the cart for the whole ride.
    if (target) target_Offset = transform().position() - target->transform().position();
    if (vv::GameObject* sm = engine().findWithTag("sm")) SM = sm->getComponent<SessionManager>();
    if (SM && !SM->BuildingLevel) {
        if (SM->CurLevel >= 0 && SM->CurLevel < static_cast<int>(SM->Roads.size()))
            level_parent = SM->Roads[static_cast<size_t>(SM->CurLevel)];
        const std::string roadName = level_parent ? level_parent->name() : "";
        if (common::Profile::roadShown(roadName) == 1) {
            ShowRoad = false;
            common::gameLog("ShowRoad = false");
        } else {
            ShowRoad = true;
            common::gameLog("ShowRoad = true");
        }
        if (ShowRoad) {
            startRoutine(preview());
            // Marked as soon as the preview is launched, not when it ends, so a skipped preview
            // does not come back on the next ride of this road.
            common::Profile::setRoadShown(roadName, 1);
        }
    } else if (ShowRoad) {
        startRoutine(preview());
    }
}

vv::Routine CameraFollow::preview() {
    startRoutine(buildPath());
    while (!pathBuilded) co_await vv::nextFrame();
    // buildClip() sets AnimationFinished right after it calls play, so the wait below really lasts
    // until the player stops.
    buildClip();
    while (!AnimationFinished || (m_player && m_player->isPlaying())) co_await vv::nextFrame();
    ShowRoad = false;
    // The ride is scored from here, as if no preview had played.
    if (SM) SM->RestartScore();
    transform().setPosition(followPosition());
}

vv::Routine CameraFollow::buildPath() {
    co_await vv::nextFrame();
    if (level_parent) {
        for (vv::GameObject* child : level_parent->children()) {
            const std::string& name = child->name();
            // Children with Coin or Power anywhere in their name are left out, so pickups do not
            // count towards the flight's length or its end point.
            if (name.find("Coin") == std::string::npos && name.find("Power") == std::string::npos)
                modules.emplace_back(child);
        }
    }
    common::gameLog("modules added");
    // Distance from the world origin stands for the order along the road, and buildClip() takes
    // the last entry as the far end. An empty reference counts as distance 0 and sorts to the
    // front; equal distances keep the child order.
    std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) {
        const float da = a ? a->transform().position().length() : 0.0f;
        const float db = b ? b->transform().position().length() : 0.0f;
        return da < db;
    });
    common::gameLog("sorting completed");
    pathBuilded = true;
}

void CameraFollow::buildClip() {
    const int n = static_cast<int>(modules.size());
    // The division is between integers, so 23 pieces give 4 seconds, not 4.6.
    CameraShowPathDuration = static_cast<float>(n / 5);
    const float d = CameraShowPathDuration;
    vv::Vector3 last, middle;
    if (n > 0 && modules[static_cast<size_t>(n - 1)]) last = modules[static_cast<size_t>(n - 1)]->transform().localPosition();
    if (n > 0 && modules[static_cast<size_t>(n / 2)]) middle = modules[static_cast<size_t>(n / 2)]->transform().localPosition();

    auto clip = std::make_shared<vv::AnimationClip>(kPreviewClip);
    vv::AnimationCurve x, y, z;
    x.addKey(0, 0);
    // The road's z becomes the camera's x with the sign turned: a last piece at local z = -120
    // takes the camera from x = 0 to x = 120. Meanwhile z stays at 40, and the height passes 10
    // above the middle piece at half time and ends 10 above the last one.
    x.addKey(d, -last.z);
    z.addKey(0, 40);
    z.addKey(d, 40);
    y.addKey(0, 10);
    y.addKey(d * 0.5f, middle.y + 10);
    y.addKey(d, last.y + 10);
    clip->setCurve(vv::AnimatedChannel::LocalPositionX, x);
    clip->setCurve(vv::AnimatedChannel::LocalPositionY, y);
    clip->setCurve(vv::AnimatedChannel::LocalPositionZ, z);

    if (!m_player) m_player = &gameObject().addComponent<vv::Animation>();
    m_player->addClip(clip, kPreviewClip);
    m_player->play(kPreviewClip);
    AnimationFinished = true;
}

void CameraFollow::update() {
    // Once the ride is over the camera stays on the road, whatever the cart does next.
    const bool over = SM && (SM->win || SM->die);
    // With smooth at 1 each frame closes a tenth of the gap: 10 units become 9, then 8.1.
    if (target && !ShowRoad && !over) transform().setPosition(vv::lerp(transform().position(), followPosition(), smooth * 0.1f));
    if (over) return;
    // The preview is skipped by a touch that begins while it plays: the press that started it
    // (the camera button) is still down on its first frame.
    const bool touched = vv::Input::touchCount() > 0;
    const bool newTouch = touched && vv::Input::getTouch(0).phase == vv::TouchPhase::Began;
    if ((ShowRoad ? newTouch : touched) || vv::Input::getKeyDown(vv::Key::Space)) StopShowingRoad();
}

void CameraFollow::StopShowingRoad() {
    // Read before the flag is cleared: update() also gets here on touches during the ride, and
    // those must not restart the score.
    const bool wasShowing = ShowRoad;
    // Ends preview() and buildPath() before anything else, so neither can resume later and restart
    // the score a second time.
    stopAllRoutines();
    if (m_player) {
        m_player->stop();
        m_player->removeClip(kPreviewClip);
    }
    ShowRoad = false;
    transform().setPosition(followPosition());
    if (SM && wasShowing) SM->RestartScore();
    if (SM) SM->ResumeCalcScore();
}

void CameraFollow::ShowRoadButton() {
    // Set before the routine starts, so update() stops pulling the camera towards the cart while
    // the path is still being built.
    ShowRoad = true;
    transform().setPosition(vv::Vector3::zero());
    startRoutine(preview());
}

} // namespace velvane::ride
