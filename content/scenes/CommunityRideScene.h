#pragma once
// "mainSceneCustomLevels": a shared level ridden in community mode. The builder's level parent
// (its two fixed start pieces, BuilderScene.h) and the ride around it as the builder's test ride
// has it, so cart, rider and the record's world poses meet as they did where the level was
// built; "BuildLevel" clones the carrier's chosen record into it from the builder's catalogue
// (the kit without its fixed pieces). The author under the HUD's level label, the win popup's
// "Level by", Retry, and Menu back to the community menu; no next level.
namespace vv {
class Scene;
}

namespace velvane::content {

inline constexpr const char* kCommunityRideScene = "mainSceneCustomLevels";

void buildCommunityRideScene(vv::Scene& scene);

} // namespace velvane::content
