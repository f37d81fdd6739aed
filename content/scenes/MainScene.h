#pragma once
// "mainScene": the built-in levels. Its ten roads "[Level1]".."[Level10]" are built from the
// level files in assets/levels (the built-in recipe stands in for a file that cannot be read),
// then the ride is assembled around them (RideScene.h). The level carrier chooses the road;
// without one the ride manager falls back to the live road's name, which is road 1.
namespace vv {
class Scene;
}

namespace velvane::content {

void buildMainScene(vv::Scene& scene);

} // namespace velvane::content
