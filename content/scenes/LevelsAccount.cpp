/*
 * Builds the account side of the level menu and connects it to a single LoginSign component. That
 * component is created first, because the builders below store their fields, buttons and panels in
 * it and bind clicks to its methods. Sign-up and login are two panels in the same place on one
 * screen, with one active at a time. The profile button and the login button also share one spot
 * on the canvas, and closing the account screen swaps the first for the second.
 */
#include "content/scenes/LevelsAccount.h"

#include <string>

#include "accounts/CheckInternetConnection.h"
#include "accounts/LoginSign.h"
#include "accounts/RankSystem.h"
#include "content/scenes/LevelsBoard.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Modal.h"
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

// Relies on makeInputField giving the field a child "Placeholder" with a Text; the lookup is not
// checked. The field is anchored to the parent's top edge, so y is negative and grows downwards.
vv::InputField& field(GameObject& parent, const char* name, const char* placeholderId, float y, bool password = false) {
    vv::InputField& f = vv::ui::makeInputField(parent, name, "", {{420, 56}, {0, y}, {0.5f, 1}}, password);
    vv::localize(*f.gameObject().find("Placeholder")->getComponent<vv::Text>(), placeholderId);
    return f;
}

// Stays active, so this is the panel the account screen shows first. Its fields are handed to
// LoginSign, which reads them when Register is called.
GameObject& signUpPanel(GameObject& screen, accounts::LoginSign& login) {
    GameObject& p = panel(screen, "SignUp", {{560, 520}, {0, 40}}, kPanel);
    localText(p, "Title", "account.signup.title", {{420, 50}, {0, -40}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    login.RegLogin = &field(p, "RegLogin", "account.field.login", -100);
    login.RegPassword = &field(p, "RegPassword", "account.field.password", -166, true);
    login.RegRePassword = &field(p, "RegRePassword", "account.field.repeat", -232, true);
    // The toggle is made with an empty label, and its child "Label" then gets the localized text,
    // so the caption follows the language like the others.
    vv::Toggle& male = vv::ui::makeToggle(p, "isMan", "", false, {{420, 44}, {0, -296}, {0.5f, 1}});
    vv::localize(*male.gameObject().find("Label")->getComponent<vv::Text>(), "account.male");
    login.isMan = &male;
    vv::Button& go = localButton(p, "RegisterButton", "account.signup", {{300, 64}, {0, 96}, {0.5f, 0}}, kGo);
    go.onClick.bind(login, &accounts::LoginSign::Register);
    login.RegisterButton = &go;
    localButton(p, "ToLogin", "account.to_login", {{320, 48}, {0, 24}, {0.5f, 0}}, kMuted);
    return p;
}

// Has the size and position of the sign-up panel, so a switch replaces one with the other in
// place.
GameObject& loginPanel(GameObject& screen, accounts::LoginSign& login) {
    GameObject& p = panel(screen, "Login", {{560, 520}, {0, 40}}, kPanel);
    localText(p, "Title", "account.login.title", {{420, 50}, {0, -40}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    login.AuthLogin = &field(p, "AuthLogin", "account.field.login", -130);
    login.AuthPassword = &field(p, "AuthPassword", "account.field.password", -196, true);
    vv::Button& go = localButton(p, "AuthButton", "account.login", {{300, 64}, {0, 96}, {0.5f, 0}}, kGo);
    go.onClick.bind(login, &accounts::LoginSign::Auth);
    login.AuthButton = &go;
    localButton(p, "ToSignUp", "account.to_signup", {{320, 48}, {0, 24}, {0.5f, 0}}, kMuted);
    // The sign-up panel starts active, and two active panels would overlap.
    p.setActive(false);
    return p;
}

// Each panel's switch shows the other one.
void switches(GameObject& signUp, GameObject& login) {
    // Returns a listener holding Refs to both panels. Each is checked when the click comes, so a
    // panel that no longer exists is skipped.
    const auto swap = [](GameObject& from, GameObject& to) {
        return [hide = vv::Ref<GameObject>(&from), showing = vv::Ref<GameObject>(&to)] {
            if (hide) hide->setActive(false);
            if (showing) showing->setActive(true);
        };
    };
    // The names must match the buttons made in signUpPanel and loginPanel, since a failed lookup
    // is dereferenced here.
    signUp.find("ToLogin")->getComponent<vv::Button>()->onClick.addListener(swap(signUp, login));
    login.find("ToSignUp")->getComponent<vv::Button>()->onClick.addListener(swap(login, signUp));
}

// Builds everything under a full-size backdrop and hides it at the end. The two panels must exist
// before switches can look up their buttons.
GameObject& accountScreen(GameObject& canvas, accounts::LoginSign& login) {
    vv::Image& backdrop = vv::ui::makePanel(canvas, "Account", kSheet);
    GameObject& screen = backdrop.gameObject();
    screen.addComponent<vv::Modal>();
    GameObject& signUp = signUpPanel(screen, login);
    GameObject& logIn = loginPanel(screen, login);
    switches(signUp, logIn);
    login.SignUP_canvas = &signUp;
    login.Login_canvas = &logIn;
    localButton(screen, "PlayWithoutAcc", "account.without", {{340, 52}, {0, 24}, {0.5f, 0}}, kMuted)
        .onClick.bind(login, &accounts::LoginSign::PlayWithoutAccButton);
    GameObject& errors = screen.scene().createObject("Errors", &screen);
    errors.addComponent<vv::RectTransform>().stretch();
    // The index ties name, text and list position together: i = 2 makes "Error2" with the text
    // "account.error2" and appends it third to ErrorsText. All five lie on the same spot, so two
    // active at once would print over each other.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Error" + std::to_string(i), id = "account.error" + std::to_string(i);
        vv::Text& t = localText(errors, name.c_str(), id.c_str(), {{1000, 40}, {0, 96}, {0.5f, 0}}, 26,
                                TextAnchor::MiddleCenter, kError);
        // The message must not take clicks meant for what lies under it.
        t.raycastTarget = false;
        t.gameObject().setActive(false);
        login.ErrorsText.emplace_back(&t);
    }
    screen.setActive(false);
    return screen;
}

// Returns only the card; the confirmation is reached through login.LogoutConfirm. "No" just closes
// the question, while "Yes" goes to LogOutAnyway.
vv::Popup& profileCard(GameObject& canvas, accounts::LoginSign& login) {
    vv::Popup& card = buildProfileCard(canvas);
    vv::Popup& confirm = vv::ui::makePopup(canvas, "LogoutConfirm", kSheet, {{640, 320}});
    GameObject& q = confirm.gameObject();
    localText(q, "Title", "logout.title", {{580, 56}, {0, -46}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    localText(q, "Detail", "logout.detail", {{600, 40}, {0, -106}, {0.5f, 1}}, 22, TextAnchor::MiddleCenter, kHint);
    localButton(q, "Yes", "logout.yes", {{200, 64}, {-115, 50}, {0.5f, 0}}, Color::fromBytes(200, 60, 60))
        .onClick.bind(login, &accounts::LoginSign::LogOutAnyway);
    localButton(q, "No", "logout.no", {{200, 64}, {115, 50}, {0.5f, 0}}, kButton).onClick.bind(confirm, &vv::Popup::close);
    login.LogoutConfirm = &confirm;
    return card;
}

} // namespace

void buildLevelsAccount(vv::Scene& scene, GameObject& canvas) {
    scene.createObject("RankSystem").addComponent<accounts::RankSystem>();
    GameObject& loginObject = scene.createObject("Login");
    // The profile card's logout finds LoginSign through this tag.
    loginObject.setTag("login");
    loginObject.addComponent<accounts::CheckInternetConnection>();
    auto& login = loginObject.addComponent<accounts::LoginSign>();

    // Both this and the login button below sit at 92, -90 from the top left corner, so only one
    // may be active at a time.
    vv::Button& profile = button(canvas, "ProfileButton", "", {{56, 56}, {92, -90}, {0, 1}}, kButton);
    icon(profile.gameObject(), "Icon", icons::bust(), Color::white(), {{42, 42}});
    profile.onClick.bind(profileCard(canvas, login), &vv::Popup::open);
    login.ProfileButton = &profile.gameObject();

    // The screen is built after the profile card and its confirmation, so it comes later among the
    // canvas's children.
    GameObject& screen = accountScreen(canvas, login);
    login.Parent_canvas = &screen;
    vv::Button& open = localButton(canvas, "LoginButton", "menu.login", {{150, 56}, {92, -90}, {0, 1}}, kButton);
    open.onClick.bind(login, &accounts::LoginSign::OpenAccountScreen);
    // Hidden at first, since the profile button holds the spot. Closing the account screen brings
    // it up.
    open.gameObject().setActive(false);
    login.LoginButton = &open.gameObject();
    // Closed unused, the screen leaves the login button to open it again.
    closeButton(screen, kMuted)
        .onClick.addListener([hide = vv::Ref<GameObject>(&screen), profile = vv::Ref<GameObject>(&profile.gameObject()),
                              show = vv::Ref<GameObject>(&open.gameObject())] {
            // The profile button goes away together with the screen, which frees the shared spot
            // before the login button appears.
            for (GameObject* o : {hide.get(), profile.get()})
                if (o) o->setActive(false);
            if (show) show->setActive(true);
        });
}

} // namespace velvane::content
