#pragma once
// The level popup's picture of the road: its side profile from the level file (columns of
// the road's height, holes where it jumps) with marks over it for jumps, loops, traps, coins
// and cells, and a line saying which idea the road teaches. Drawn when the popup opens, for
// the carrier's level; a level file that cannot be read leaves the strip empty, with a log line.
namespace vv {
class GameObject;
}

namespace velvane::content::scenes {

// A strip "Profile" and a text "Idea" on the popup, bottoms at bottom px from its foot.
void addLevelSideView(vv::GameObject& popup, float bottom);

} // namespace velvane::content::scenes
