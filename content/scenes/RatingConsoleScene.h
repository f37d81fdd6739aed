#pragma once
// The developer's "RatingConsole" (open it with --scene RatingConsole): the rating client's
// console (accounts/GameController.h) on the object "Console", with the client (RankSystem) and
// a connectivity check beside it. "Canvas/MainMenuArray" opens "Canvas/AuthArray" or
// "Canvas/RegArray"; a login shows "Canvas/LobbyArray" with the test record's fields, Sending,
// Getting, SendRank, TestConnection and LogOut.
namespace vv {
class Scene;
}

namespace velvane::content {

void buildRatingConsoleScene(vv::Scene& scene);

} // namespace velvane::content
