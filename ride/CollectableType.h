#pragma once
// What a pickup gives: coins or stamina.

namespace velvane::ride {

enum class CollectableType { Coin = 0, Power = 1 };

} // namespace velvane::ride
