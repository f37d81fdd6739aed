#pragma once
// A delayed event: whenever the component is enabled it waits timer seconds of scaled time,
// then invokes OnTimerFinished (bound in the scene). Disabling it before then cancels the wait.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiEvent.h"

namespace velvane::ride {

class DisableTimer : public vv::Behaviour<DisableTimer> {
public:
    float timer = 1;
    vv::UiEvent<> OnTimerFinished;

    void onEnable() override;
    void onDisable() override;

private:
    vv::Routine wait();
    vv::RoutineHandle m_wait;
};

} // namespace velvane::ride
