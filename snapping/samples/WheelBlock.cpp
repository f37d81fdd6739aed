/*
 * Looks up the group and its engine block anew each frame, so a block that joins or leaves a group
 * is noticed on the next update. Zero power counts as having no engine.
 */
#include "snapping/samples/WheelBlock.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/WheelCollider.h"
#include "snapping/SnapGroup.h"
#include "snapping/samples/EngineBlock.h"

namespace velvane::snapping {

void WheelBlock::update() {
    const SnapGroup* group = gameObject().getComponentInParent<SnapGroup>();
    const EngineBlock* block = group ? group->gameObject().getComponentInChildren<EngineBlock>() : nullptr;
    if (!block || !(block->currentPowerSentToEachComponent > 0)) {
        powerReceived = 0;
        // Once when the engine goes, not every frame.
        if (!m_toldNoEngine) vv::log::info(gameObject().name() + " :( :( no engine :( :(");
        m_toldNoEngine = true;
        return;
    }
    // Rearms the message, so losing the engine again is logged again.
    m_toldNoEngine = false;
    powerReceived = block->currentPowerSentToEachComponent;
    vv::WheelCollider* wheel = gameObject().getComponentInChildren<vv::WheelCollider>();
    if (wheel) wheel->setMotorTorque(powerReceived);
    if (!childWheelToSpinFast || !wheel) return;
    const bool forwards = vv::angle(transform().forward(), group->transform().forward()) <= 20;
    // Revolutions per minute to degrees this frame: 60 rpm over 1/60 s gives 60 / 60 * 360 / 60 =
    // 6 degrees.
    const float degrees = wheel->rpm() / 60 * 360 * engine().time().deltaTime;
    childWheelToSpinFast->transform().rotate({forwards ? degrees : -degrees, 0, 0});
}

} // namespace velvane::snapping
