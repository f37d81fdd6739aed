#pragma once
// A ride recording's upgrade levels against the account's progress record (the "params" its
// game last uploaded with /sendData): "Power", "Capacity" and "Stabilizer" there are the levels
// the player holds. A ride may have had fewer (bought since) but never more; a level either
// side lacks counts as 0, as the game reads it. Fails with the reason for a ride that claims
// more, and for an account without a record or with one that is no object of integer levels.
// The other recorded values are left alone: skins only paint, hearts are spent as a ride
// starts, and the builder's test levels are read by no built-in road.
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "ride/replay/RideRecording.h"

namespace velvane::rating {

vv::Result<void> checkUpgrades(const std::optional<std::string>& record, const ride::RideRecording& ride);

} // namespace velvane::rating
