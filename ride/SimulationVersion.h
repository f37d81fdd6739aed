#pragma once
// The version of what a ride computes from its touches: the physics, the cart, the roads, the
// ride's rules and its draws from the shared random source. Bump it with any change that can
// make the same touches end elsewhere: a ride recording carries the number it was recorded
// with, and the game replays only recordings of its own number (older rides would replay
// differently and be taken for cheats).
namespace velvane::ride {

inline constexpr int kSimulationVersion = 1;

} // namespace velvane::ride
