// The account screen's rules against the real rating server on a free port: the form's
// refusals, a sign-up that keeps local progress, and logging out, which never deletes what
// the server has not taken without asking.
#include <gtest/gtest.h>

#include <string>

#include "accounts/CheckInternetConnection.h"
#include "accounts/LoginSign.h"
#include "accounts/RankSystem.h"
#include "common/RatingService.h"
#include "platform/config/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/NetSystem.h"
#include "platform/net/Reachability.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "tests/server/rating/RatingServerProcess.h"
#include "tests/support/TempStores.h"

namespace velvane::accounts {
namespace {

using vv::Prefs;

class LoginSignTest : public ::testing::Test {
protected:
    LoginSignTest() {
        vv::Settings::clear();
        vv::Settings::parse(server.clientConfig(), "client.conf");
        vv::network::setMode(vv::NetworkMode::On);
        net.setLockstep(true);
        engine.registerScene("Levels", [this](vv::Scene& scene) { build(scene); });
    }
    ~LoginSignTest() override {
        engine.shutdown();
        vv::Settings::clear();
        vv::network::setMode(vv::NetworkMode::Auto);
    }

    void build(vv::Scene& scene) {
        scene.createObject("RankSystem").addComponent<RankSystem>();
        vv::GameObject& object = scene.createObject("Login");
        object.addComponent<CheckInternetConnection>();
        login = &object.addComponent<LoginSign>();
        vv::GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
        login->Parent_canvas = &scene.createObject("Account");
        login->Parent_canvas->setActive(false);
        login->RegLogin = &vv::ui::makeInputField(canvas, "RegLogin", "");
        login->RegPassword = &vv::ui::makeInputField(canvas, "RegPassword", "");
        login->RegRePassword = &vv::ui::makeInputField(canvas, "RegRePassword", "");
        login->AuthLogin = &vv::ui::makeInputField(canvas, "AuthLogin", "");
        login->AuthPassword = &vv::ui::makeInputField(canvas, "AuthPassword", "");
        login->RegisterButton = &vv::ui::makeButton(canvas, "RegisterButton", "");
        for (int i = 0; i < 5; ++i) {
            login->ErrorsText.emplace_back(&vv::ui::makeText(canvas, "Error" + std::to_string(i), ""));
            login->ErrorsText.back()->gameObject().setActive(false);
        }
        login->LogoutConfirm = &vv::ui::makePopup(canvas, "LogoutConfirm", vv::Color::white());
    }
    void load() {
        ASSERT_TRUE(engine.loadSceneNow("Levels"));
        seconds(1.2); // the connectivity check's first sample
    }
    void seconds(double s) { engine.runFrames(static_cast<int>(s * 60), 1.0 / 60); }
    void signUp(const std::string& name, const std::string& password, const std::string& again) {
        login->RegLogin->setText(name);
        login->RegPassword->setText(password);
        login->RegRePassword->setText(again);
        login->Register();
        engine.runFrames(3, 1.0 / 60);
    }
    int shownError() const {
        for (size_t i = 0; i < login->ErrorsText.size(); ++i)
            if (login->ErrorsText[i]->gameObject().activeSelf()) return static_cast<int>(i);
        return -1;
    }

    rating::test::RatingServerProcess server;
    vv::test::TempStores stores;
    vv::Engine engine;
    vv::NetSystem net{engine};
    vv::LogCapture log;
    LoginSign* login = nullptr;
};

TEST_F(LoginSignTest, AnIncompleteFormShowsErrorThreeForTwoSecondsAndSendsNothing) {
    load();
    for (const auto& [password, again] : {std::pair{"pw", ""}, std::pair{"", ""}, std::pair{"pw", "PW"}}) {
        signUp("ann", password, again);
        EXPECT_EQ(shownError(), 3) << password << "/" << again;
        seconds(2.1);
        EXPECT_EQ(shownError(), -1);
    }
    signUp("", "pw", "pw");
    EXPECT_EQ(shownError(), 3);
    EXPECT_FALSE(log.contains("loginned to"));
    EXPECT_EQ(server.stop().output.find("/registerClient"), std::string::npos);
}

TEST_F(LoginSignTest, OfflineTheButtonsShowTheirErrorsAndTheAutomaticLoginWaits) {
    Prefs::setString("login", "ann");
    Prefs::setString("password", "pw");
    vv::network::setMode(vv::NetworkMode::Off);
    load();
    signUp("bob", "pw", "pw");
    EXPECT_EQ(shownError(), 4);
    login->AuthLogin->setText("bob");
    login->AuthPassword->setText("pw");
    login->Auth();
    EXPECT_EQ(shownError(), 0);
    seconds(5);
    EXPECT_FALSE(log.contains("try login to"));
    EXPECT_FALSE(login->Parent_canvas->activeSelf()) << "the screen stays closed while the login waits";
}

TEST_F(LoginSignTest, ALoginTheServerRefusesOrNeverAnswersShowsWhy) {
    load();
    signUp("ann", "pw", "pw");
    seconds(2.5);
    login->AuthLogin->setText("ann");
    login->AuthPassword->setText("wrong");
    login->Auth();
    engine.runFrames(3, 1.0 / 60);
    EXPECT_EQ(shownError(), 1);
    seconds(2.5);
    server.stop();
    login->AuthPassword->setText("pw");
    login->Auth();
    engine.runFrames(3, 1.0 / 60);
    EXPECT_TRUE(log.contains("Error While Sending"));
    EXPECT_EQ(shownError(), 4) << "no server: the error of no connection, not silence";
}

TEST_F(LoginSignTest, ASignUpOnADeviceWithProgressKeepsIt) {
    Prefs::setInt("cur_level", 4);
    Prefs::setInt("coins", 3);
    load();
    signUp("ann", "pw", "pw");
    seconds(0.2);
    EXPECT_TRUE(log.contains("loginned to: ann"));
    EXPECT_FALSE(log.contains("init prefs called"));
    EXPECT_EQ(Prefs::getInt("coins"), 3);
    EXPECT_EQ(Prefs::getInt("cur_level"), 4);
    EXPECT_TRUE(RankSystem::instanse->pushesAllowed()) << "the new account's empty record reconciled the profile";
}

TEST_F(LoginSignTest, LogOutWithoutAnAccountOnlySaysSo) {
    Prefs::setInt("WithoutACC", 1);
    Prefs::setInt("coins", 9);
    load();
    login->LogOut();
    seconds(0.2);
    EXPECT_TRUE(log.contains("you dont have acc to logout"));
    EXPECT_EQ(Prefs::getInt("coins"), 9);
    EXPECT_EQ(server.stop().output.find("POST"), std::string::npos);
}

TEST_F(LoginSignTest, LogOutPushesFirstAndAsksWhenTheServerDidNotTakeIt) {
    load();
    signUp("ann", "pw", "pw");
    seconds(0.2);
    ASSERT_TRUE(log.contains("loginned to: ann"));
    Prefs::setInt("coins", 1234);

    vv::network::setMode(vv::NetworkMode::Off);
    login->LogOut();
    seconds(0.5);
    EXPECT_TRUE(login->LogoutConfirm->gameObject().activeSelf());
    EXPECT_EQ(Prefs::getInt("coins"), 1234) << "nothing deleted before the player says so";
    EXPECT_EQ(Prefs::getString("login"), "ann");

    // Back online the refused push holds the next ones until a login reconciles the profile.
    vv::network::setMode(vv::NetworkMode::On);
    login->AuthProcess("ann", "pw");
    seconds(0.2);
    ASSERT_TRUE(RankSystem::instanse->pushesAllowed());
    login->LogOut();
    seconds(0.5);
    EXPECT_FALSE(Prefs::hasKey("login"));
    EXPECT_FALSE(Prefs::hasKey("coins"));
    EXPECT_TRUE(log.contains("Prefs sended to server"));
    EXPECT_TRUE(login->Parent_canvas->activeSelf()) << "the scene loaded again: a fresh account screen";
}

} // namespace
} // namespace velvane::accounts
