#pragma once
// The account side of the level menu "Levels":
//   RankSystem                      the rating client (kept across scene loads)
//   Login (tag "login")             LoginSign and its connectivity check
// under the canvas "Canvas":
//   ProfileButton, LoginButton      open the profile card or the account screen
//   Profile (Logout, Close, Rival)  the profile card; LogoutConfirm (Yes, No) asks before a
//                                   logout deletes progress the server has not taken
//   Account                         the account screen:
//     SignUp/RegLogin|RegPassword|RegRePassword|isMan|RegisterButton|ToLogin
//     Login/AuthLogin|AuthPassword|AuthButton|ToSignUp
//     PlayWithoutAcc, Errors/Error0..Error4
namespace vv {
class GameObject;
class Scene;
} // namespace vv

namespace velvane::content {

void buildLevelsAccount(vv::Scene& scene, vv::GameObject& canvas);

} // namespace velvane::content
