#pragma once
// What a pickup gives: coins or stamina.
enum class CollectableType { Coin = 0, Power = 1 };
