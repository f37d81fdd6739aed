#pragma once
// The account screen of the level menu, on the object tagged "login" beside its connectivity
// check. Before its first frame it takes the mode from "WithoutACC": with an account it logs in
// by itself with the stored login and password once the check reports a connection (waiting
// without limit) or, with none stored, opens the account screen (Parent_canvas); without one it
// shows LoginButton instead of ProfileButton. Every successful login stores the credentials,
// closes the screen and restores the progress from the server (accounts/ProgressRecord.h); a
// restore that succeeds lets pushes go up again and tells the menus to refresh in place.
//
// The sign-up and login buttons (RegisterButton, AuthButton) are not interactable while their
// request waits for its reply. Errors show one label of ErrorsText for 2 s:
//   0 login pressed with no network   1 login refused as INVALID   2 sign-up refused
//   3 sign-up form incomplete or passwords differ   4 sign-up pressed with no connection
// LogOut pushes the progress first and wipes the stored settings once the server took it, or
// when the player confirms LogoutConfirm after the push failed; then the scene loads again.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace vv {
class InputField;
class Popup;
class Selectable;
class Text;
class Toggle;
} // namespace vv

namespace velvane::common {
class ConnectionCheck;
}

namespace velvane::accounts {

class LoginSign : public vv::Behaviour<LoginSign> {
public:
    static constexpr float kErrorSeconds = 2;

    vv::Ref<vv::InputField> RegLogin;
    vv::Ref<vv::InputField> RegPassword;
    vv::Ref<vv::InputField> RegRePassword;
    vv::Ref<vv::InputField> AuthLogin;
    vv::Ref<vv::InputField> AuthPassword;
    vv::Ref<vv::Toggle> isMan;
    vv::Ref<vv::GameObject> Parent_canvas;
    vv::Ref<vv::GameObject> SignUP_canvas;
    vv::Ref<vv::GameObject> Login_canvas;
    vv::Ref<vv::GameObject> ProfileButton;
    vv::Ref<vv::GameObject> LoginButton;
    std::vector<vv::Ref<vv::Text>> ErrorsText;
    vv::Ref<vv::Selectable> AuthButton;
    vv::Ref<vv::Selectable> RegisterButton;
    vv::Ref<vv::Popup> LogoutConfirm;

    void start() override;

    void Auth();
    void Register();
    void PlayWithoutAccButton();
    void LogOut();
    void ClearPrefs();
    // LogoutConfirm's yes: wipes whatever the server has not taken.
    void LogOutAnyway();
    // Shows Parent_canvas, a modal panel (LoginButton; the start without credentials).
    void OpenAccountScreen();

    void AuthProcess(const std::string& login, const std::string& pass);
    void GetDataFromServer();
    void InitPrefs();
    void SetWithoutACCVairable(bool state);

private:
    vv::Routine StartAuth();
    vv::Routine SetParameterWithoutACC(bool state);
    vv::Routine ShowError(int indx, float sec);
    void showError(int indx);
    bool connected() const;
    void wipeAndReload();
    static void waiting(const vv::Ref<vv::Selectable>& button, bool waits);

    vv::Ref<common::ConnectionCheck> m_check;
};

} // namespace velvane::accounts
