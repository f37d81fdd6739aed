#pragma once
// The developer console of the rating client ("RatingConsole" scene): it signs up, logs in and
// tries each request by hand. With a stored login and password it logs in before its first
// frame. A login stores the credentials where the account screen keeps them, hides the menu
// and both forms, shows LobbyArray and puts the reply's "useparams" into ParamsText. Every reply
// is logged as "text flag", except successful sign-up and login replies: they carry the session
// key. Getting reads the three test members from the reply, or from its "params" record.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class InputField;
class Text;
class Toggle;
} // namespace vv

namespace velvane::accounts {

class GameController : public vv::Behaviour<GameController> {
public:
    vv::Ref<vv::GameObject> MainMenuArray;
    vv::Ref<vv::GameObject> AuthArray;
    vv::Ref<vv::GameObject> RegArray;
    vv::Ref<vv::GameObject> LobbyArray;
    vv::Ref<vv::InputField> RegFIO;
    vv::Ref<vv::InputField> RegLogin;
    vv::Ref<vv::InputField> RegPassword;
    vv::Ref<vv::InputField> RegRePassword;
    vv::Ref<vv::InputField> AuthLogin;
    vv::Ref<vv::InputField> AuthPassword;
    vv::Ref<vv::InputField> StringToSend;
    vv::Ref<vv::InputField> IntToSend;
    vv::Ref<vv::InputField> RankText;
    vv::Ref<vv::Toggle> BoolToSend;
    vv::Ref<vv::Text> ParamsText;

    void start() override;

    void OpenAuth();
    void OpenReg();
    void Auth();
    void Register();
    void Sending();
    void Getting();
    void SendRank();
    void LogOut();
    void TestConnection();

private:
    void logIn(const std::string& login, const std::string& password);
};

} // namespace velvane::accounts
