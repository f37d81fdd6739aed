#pragma once
// The palette's icons, drawn from the module templates themselves: the road from the entry to
// the exit socket as a thick line seen from the builder's camera (the road runs to the right),
// a disc for the pickups (gold coin, cyan power-up) and a chequered flag for the finish.
// 64 × 64 pixels, transparent around the drawing.
#include <memory>

namespace vv {
class GameObject;
class Sprite;
} // namespace vv

namespace velvane::content::scenes {

std::shared_ptr<vv::Sprite> moduleIcon(const vv::GameObject& module);

} // namespace velvane::content::scenes
