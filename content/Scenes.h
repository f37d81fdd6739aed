#pragma once
// Every scene of the game, registered with the engine by name; the first registered is the
// start scene when no --scene is given.
namespace vv {
class Engine;
}

namespace velvane::content {

void registerScenes(vv::Engine& engine);

} // namespace velvane::content
