#pragma once
// "mainScene": the built-in levels. Its roads "[Level1]".."[Level30]" are built from the
// level files in assets/levels, parsed once a thread while unchanged (the built-in recipe
// stands in for a file that cannot be read), then the ride is assembled around them
// (RideScene.h). The level carrier chooses the road; without one the ride manager falls back
// to the live road's name, which is road 1.
namespace vv {
class Scene;
}

namespace velvane::content {

// With roadCount below the built-in count, only the first roadCount roads (the benchmarks
// weigh what the others cost).
void buildMainScene(vv::Scene& scene, int roadCount);

} // namespace velvane::content
