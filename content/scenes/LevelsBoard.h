#pragma once
// The leaderboard and the profile card of "Levels", under the canvas:
//   Leaderboard/Rows/Content/Row1..Row11 (Avatar, Name, Score), RankPlace, Scroll, Close
//   Profile/Avatar|Name|Coins|Hearts|Score|Place|PlaceFailed|InternetOff|Medal, Logout, Close
// with their scene values: the row colours, the avatars and medals we draw, the row height.
namespace vv {
class GameObject;
class Popup;
} // namespace vv

namespace velvane::content {

vv::Popup& buildLeaderboard(vv::GameObject& canvas);
// The card's Logout logs out through the LoginSign of the object tagged "login".
vv::Popup& buildProfileCard(vv::GameObject& canvas);

} // namespace velvane::content
