#pragma once
// The community's scenes. "CommunityLevels": the carrier, the screen "Canvas" with the title,
// "Back" (to "Levels"), the progress "Progress" with its "k / n" text, the message line
// "Message", and the scroll view "Levels" whose "Viewport/Content" holds the template
// "Level0" (children in this order: "Play", "Author", "Length", "Date", "Picture"), filled by
// the menu CutomLevelsMenu from the level pool. "CommunityShelf" (for maintainers): the bulk
// loader's hidden levels under "Shelf", one shown at a time by "Next". The way in from the
// level menu and the builder is a "Community" button.
namespace vv {
class GameObject;
class Scene;
} // namespace vv

namespace velvane::content {

inline constexpr const char* kCommunityLevelsScene = "CommunityLevels";

void buildCommunityLevelsScene(vv::Scene& scene);
void buildCommunityShelfScene(vv::Scene& scene);
// A "Community" button on a canvas at that position (canvas units from the top left corner),
// 52 high and that wide.
void addCommunityButton(vv::GameObject& canvas, float x, float y, float width);

} // namespace velvane::content
