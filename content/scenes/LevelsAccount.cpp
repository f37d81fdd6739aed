#include "content/scenes/LevelsAccount.h"

#include <string>

#include "accounts/CheckInternetConnection.h"
#include "accounts/LoginSign.h"
#include "accounts/RankSystem.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace velvane::content {
namespace {

using namespace scenes::parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
namespace icons = scenes::icons;

const Color kError = Color::fromBytes(255, 110, 95);
const Color kQuiet = Color::fromBytes(80, 88, 105);

const char* const kErrors[] = {
    "No network: connect and try again",
    "Wrong login or password",
    "The server refused this sign-up: try another login",
    "Fill in every field and repeat the password exactly",
    "No connection to the server",
};

vv::InputField& field(GameObject& parent, const char* name, const char* placeholder, float y, bool password = false) {
    return vv::ui::makeInputField(parent, name, placeholder, {{420, 56}, {0, y}, {0.5f, 1}}, password);
}

GameObject& signUpPanel(GameObject& screen, accounts::LoginSign& login) {
    GameObject& p = panel(screen, "SignUp", {{560, 520}, {0, 40}}, kPanel);
    text(p, "Title", "Sign up", {{420, 50}, {0, -40}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    login.RegLogin = &field(p, "RegLogin", "Login", -100);
    login.RegPassword = &field(p, "RegPassword", "Password", -166, true);
    login.RegRePassword = &field(p, "RegRePassword", "Repeat the password", -232, true);
    login.isMan = &vv::ui::makeToggle(p, "isMan", "Male", false, {{420, 44}, {0, -296}, {0.5f, 1}});
    vv::Button& go = button(p, "RegisterButton", "Sign up", {{240, 64}, {0, 96}, {0.5f, 0}}, kGo);
    go.onClick.bind(login, &accounts::LoginSign::Register);
    login.RegisterButton = &go;
    button(p, "ToLogin", "I have an account", {{300, 48}, {0, 24}, {0.5f, 0}}, kQuiet);
    return p;
}

GameObject& loginPanel(GameObject& screen, accounts::LoginSign& login) {
    GameObject& p = panel(screen, "Login", {{560, 520}, {0, 40}}, kPanel);
    text(p, "Title", "Log in", {{420, 50}, {0, -40}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    login.AuthLogin = &field(p, "AuthLogin", "Login", -130);
    login.AuthPassword = &field(p, "AuthPassword", "Password", -196, true);
    vv::Button& go = button(p, "AuthButton", "Log in", {{240, 64}, {0, 96}, {0.5f, 0}}, kGo);
    go.onClick.bind(login, &accounts::LoginSign::Auth);
    login.AuthButton = &go;
    button(p, "ToSignUp", "New account", {{300, 48}, {0, 24}, {0.5f, 0}}, kQuiet);
    p.setActive(false);
    return p;
}

// Each panel's switch shows the other one.
void switches(GameObject& signUp, GameObject& login) {
    const auto swap = [](GameObject& from, GameObject& to) {
        return [hide = vv::Ref<GameObject>(&from), showing = vv::Ref<GameObject>(&to)] {
            if (hide) hide->setActive(false);
            if (showing) showing->setActive(true);
        };
    };
    signUp.find("ToLogin")->getComponent<vv::Button>()->onClick.addListener(swap(signUp, login));
    login.find("ToSignUp")->getComponent<vv::Button>()->onClick.addListener(swap(login, signUp));
}

GameObject& accountScreen(GameObject& canvas, accounts::LoginSign& login) {
    vv::Image& backdrop = vv::ui::makePanel(canvas, "Account", kSheet);
    GameObject& screen = backdrop.gameObject();
    GameObject& signUp = signUpPanel(screen, login);
    GameObject& logIn = loginPanel(screen, login);
    switches(signUp, logIn);
    login.SignUP_canvas = &signUp;
    login.Login_canvas = &logIn;
    button(screen, "PlayWithoutAcc", "Play without account", {{320, 52}, {0, 24}, {0.5f, 0}}, kQuiet)
        .onClick.bind(login, &accounts::LoginSign::PlayWithoutAccButton);
    GameObject& errors = screen.scene().createObject("Errors", &screen);
    errors.addComponent<vv::RectTransform>().stretch();
    for (int i = 0; i < 5; ++i) {
        vv::Text& t = text(errors, ("Error" + std::to_string(i)).c_str(), kErrors[i], {{900, 40}, {0, 96}, {0.5f, 0}}, 26,
                           TextAnchor::MiddleCenter, kError);
        t.raycastTarget = false;
        t.gameObject().setActive(false);
        login.ErrorsText.emplace_back(&t);
    }
    screen.setActive(false);
    return screen;
}

vv::Popup& profileCard(GameObject& canvas, accounts::LoginSign& login) {
    vv::Popup& card = vv::ui::makePopup(canvas, "Profile", kSheet, {{560, 380}});
    GameObject& c = card.gameObject();
    text(c, "Title", "Profile", {{440, 56}, {0, -44}, {0.5f, 1}}, 38, TextAnchor::MiddleCenter, kGold);
    button(c, "Logout", "Log out", {{220, 60}, {0, 44}, {0.5f, 0}}, Color::fromBytes(200, 60, 60))
        .onClick.bind(login, &accounts::LoginSign::LogOut);
    button(c, "Close", "X", {{56, 56}, {-14, -14}, {1, 1}}, kQuiet).onClick.bind(card, &vv::Popup::close);

    vv::Popup& confirm = vv::ui::makePopup(canvas, "LogoutConfirm", kSheet, {{640, 320}});
    GameObject& q = confirm.gameObject();
    text(q, "Title", "Log out anyway?", {{580, 56}, {0, -46}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    text(q, "Detail", "Your latest progress is not on the server yet.", {{580, 40}, {0, -106}, {0.5f, 1}}, 22,
         TextAnchor::MiddleCenter, kHint);
    button(q, "Yes", "Log out", {{200, 64}, {-115, 50}, {0.5f, 0}}, Color::fromBytes(200, 60, 60))
        .onClick.bind(login, &accounts::LoginSign::LogOutAnyway);
    button(q, "No", "Stay", {{200, 64}, {115, 50}, {0.5f, 0}}, kButton).onClick.bind(confirm, &vv::Popup::close);
    login.LogoutConfirm = &confirm;
    return card;
}

} // namespace

void buildLevelsAccount(vv::Scene& scene, GameObject& canvas) {
    scene.createObject("RankSystem").addComponent<accounts::RankSystem>();
    GameObject& loginObject = scene.createObject("Login");
    loginObject.setTag("login");
    loginObject.addComponent<accounts::CheckInternetConnection>();
    auto& login = loginObject.addComponent<accounts::LoginSign>();

    vv::Button& profile = button(canvas, "ProfileButton", "", {{72, 72}, {108, -24}, {0, 1}}, kButton);
    icon(profile.gameObject(), "Icon", icons::bust(), Color::white(), {{52, 52}});
    profile.onClick.bind(profileCard(canvas, login), &vv::Popup::open);
    profile.gameObject().setActive(false);
    login.ProfileButton = &profile.gameObject();

    GameObject& screen = accountScreen(canvas, login);
    login.Parent_canvas = &screen;
    vv::Button& open = button(canvas, "LoginButton", "Log in", {{150, 60}, {108, -30}, {0, 1}}, kButton);
    open.onClick.addListener([to = vv::Ref<GameObject>(&screen)] {
        if (to) to->setActive(true);
    });
    open.gameObject().setActive(false);
    login.LoginButton = &open.gameObject();
    // Closed unused, the screen leaves the login button to open it again.
    button(screen, "Close", "X", {{56, 56}, {-14, -14}, {1, 1}}, kQuiet)
        .onClick.addListener([hide = vv::Ref<GameObject>(&screen), show = vv::Ref<GameObject>(&open.gameObject())] {
            if (hide) hide->setActive(false);
            if (show) show->setActive(true);
        });
}

} // namespace velvane::content
