#pragma once
// The engine's clocks as a ride recording keeps them: vv::Time's members in declaration order,
// then the physics step's remainder, each widened to a double (exactly).
#include <array>

#include "platform/core/Engine.h"
#include "ride/replay/RideRecording.h"

namespace velvane::ride {

std::array<double, RideRecording::kClockValues> clockValues(const vv::Engine::Clock& clock);
vv::Engine::Clock clockOf(const RideRecording& recording);

} // namespace velvane::ride
