/*
 * Keeps the stored profile, the WithoutAcc switch of the RankSystem singleton and the visible menu
 * in step. start sets the switch and, with an account, runs StartAuth, which waits for a
 * connection and then joins the path of a pressed login: AuthProcess, followed by
 * GetDataFromServer for the progress. Register ends in AuthProcess as well. Since replies can
 * arrive after the scene was reloaded, callbacks that touch the component test a vv::Ref to it
 * first.
 */
#include "accounts/LoginSign.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "accounts/ProgressRecord.h"
#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "accounts/RatingSeam.h"
#include "common/ConnectionCheck.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/RatingService.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace velvane::accounts {
namespace {

using common::gameLog;
using common::Profile;
namespace keys = common::keys;

void show(const vv::Ref<vv::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

std::string textOf(const vv::Ref<vv::InputField>& field) { return field ? field->text() : std::string(); }

// The rating server names every refusal with an "ER_" code; any other failure means no answer
// of it came (no server, a refused certificate, another program's page).
bool answeredByTheServer(const Json& reply) { return errorCodeOf(reply).starts_with("ER_"); }

} // namespace

void LoginSign::start() {
    // Has to be set before StartAuth runs, because connected() reads it. Without a check on this
    // object connected() stays false, so the automatic login keeps waiting and Register shows
    // label 4.
    m_check = gameObject().getComponent<common::ConnectionCheck>();
    const bool withAccount = Profile::withoutAcc() != 1;
    gameLog(withAccount ? "playing with ACC" : "playing without ACC");
    if (!withAccount) {
        show(ProfileButton, false);
        show(LoginButton, true);
    }
    // The singleton may come into being after this component; the routine then looks once a frame
    // and sets the switch as soon as the instance exists.
    if (RankSystem::instanse)
        RankSystem::instanse->WithoutAcc = !withAccount;
    else
        startRoutine(SetParameterWithoutACC(!withAccount));
    if (withAccount) startRoutine(StartAuth());
}

bool LoginSign::connected() const { return m_check && m_check->InternetIsON; }

vv::Routine LoginSign::SetParameterWithoutACC(bool state) {
    gameLog("ranksystem instance not yet created");
    while (!RankSystem::instanse) co_await vv::nextFrame();
    RankSystem::instanse->WithoutAcc = state;
    gameLog("ranksystem instance created and successfully set up");
}

vv::Routine LoginSign::StartAuth() {
    co_await vv::nextFrame();
    if (!Profile::has(keys::login) || !Profile::has(keys::password)) {
        OpenAccountScreen();
        co_return;
    }
    co_await vv::until([this] { return connected(); });
    AuthProcess(Profile::login(), Profile::password());
}

void LoginSign::Auth() {
    const std::string login = textOf(AuthLogin), password = textOf(AuthPassword);
    if (login.empty() || password.empty()) return;
    // The device is asked directly, as connected() would not do here: InternetIsON reads true
    // while WithoutAcc is set, which is the state of a player who logs in from that mode.
    if (vv::network::reachability() == vv::NetworkReachability::NotReachable) {
        showError(0);
        return;
    }
    // Logging in is how a player without an account gets one back: the attempt needs the
    // client's switch off, and a failure turns it on again.
    if (RankSystem::instanse) RankSystem::instanse->WithoutAcc = false;
    AuthProcess(login, password);
}

void LoginSign::AuthProcess(const std::string& login, const std::string& pass) {
    gameLog("try login to : " + login);
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) {
        gameLog("cannot log in: no RankSystem");
        return;
    }
    // Undone at the top of the callback, before success is tested, so that the button comes back
    // after a refusal too.
    waiting(AuthButton, true);
    rank->Auth(login, pass, [self = vv::Ref<LoginSign>(this), login, pass](const Json& reply, bool success) {
        if (!self) return;
        waiting(self->AuthButton, false);
        if (!success) {
            // Auth has already cleared the live switch but left the stored mode alone, so the
            // stored value is what tells that the player came from playing without an account.
            if (Profile::withoutAcc() == 1 && RankSystem::instanse) RankSystem::instanse->WithoutAcc = true;
            gameLog(replyLine(reply, false));
            // Three outcomes: a text with INVALID shows label 1, a reply without an "ER_" code
            // shows label 4, and any other "ER_" refusal goes to the log only.
            if (replyText(reply).find("INVALID") != std::string::npos)
                self->showError(1);
            else if (!answeredByTheServer(reply))
                self->showError(4); // else the press would seem to do nothing
            return;
        }
        Profile::set(keys::login, login);
        Profile::set(keys::password, pass);
        vv::Prefs::flush();
        show(self->Parent_canvas, false);
        self->GetDataFromServer();
        Profile::set(keys::withoutAcc, 0);
        gameLog("loginned to: " + login);
        show(self->LoginButton, false);
        show(self->ProfileButton, true);
    });
}

void LoginSign::GetDataFromServer() {
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) return;
    rank->GettingData([](const Json& reply, bool success) {
        gameLog(replyLine(reply, success));
        if (!success) return;
        const auto params = reply.find("params");
        // A reply without "params" is passed on as a null Json, which leaves that case to
        // restoreProgress as well. After Refused, pushes are not allowed by this reply and the
        // menus are not told to refresh.
        if (restoreProgress(params == reply.end() ? Json() : *params) == RestoreOutcome::Refused) return;
        if (RankSystem::instanse) RankSystem::instanse->allowPushes();
        common::RatingService::profileChanged().invoke();
    });
}

void LoginSign::Register() {
    gameLog("Register Called");
    if (!connected()) {
        showError(4);
        return;
    }
    const std::string login = textOf(RegLogin), password = textOf(RegPassword);
    if (login.empty() || password.empty() || password != textOf(RegRePassword)) {
        showError(3);
        return;
    }
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) {
        gameLog("cannot sign up: no RankSystem");
        return;
    }
    Json extras = Json::object();
    extras["isMan"] = isMan && isMan->isOn();
    waiting(RegisterButton, true);
    rank->Register(login, password, [self = vv::Ref<LoginSign>(this), login, password](const Json& reply, bool success) {
        if (!self) return;
        waiting(self->RegisterButton, false);
        if (!success) {
            gameLog(replyLine(reply, false));
            self->showError(2);
            return;
        }
        // A stored curLevel marks an existing local profile, so progress made before the sign-up
        // is kept; initial values are applied only when the key is absent.
        if (!Profile::has(keys::curLevel)) self->InitPrefs();
        self->SetWithoutACCVairable(false);
        self->AuthProcess(login, password);
        // The empty callback ignores the outcome, so a failed upload of this starting rating does
        // not disturb the login under way.
        if (RankSystem::instanse) RankSystem::instanse->SendRating(0, [](const Json&, bool) {});
    }, &extras);
}

void LoginSign::InitPrefs() {
    Profile::applyInitialProfile();
    common::RatingService::profileChanged().invoke();
}

void LoginSign::SetWithoutACCVairable(bool state) {
    Profile::set(keys::withoutAcc, state ? 1 : 0);
    startRoutine(SetParameterWithoutACC(state));
}

void LoginSign::PlayWithoutAccButton() {
    // The wipe comes first, or it would erase the initial profile and the mode stored below.
    // profileChanged is raised last, when store, switch and buttons agree, so listeners refresh
    // from the final state.
    vv::Prefs::deleteAll();
    Profile::applyInitialProfile();
    if (RankSystem::instanse) RankSystem::instanse->WithoutAcc = true;
    Profile::set(keys::withoutAcc, 1);
    show(Parent_canvas, false);
    show(ProfileButton, false);
    show(LoginButton, true);
    common::RatingService::profileChanged().invoke();
}

void LoginSign::LogOut() {
    if (Profile::withoutAcc() == 1) {
        gameLog("you dont have acc to logout");
        return;
    }
    // Both uploads answer; the wipe waits for them, so nothing the server lacks is lost unasked.
    struct Pending {
        // One for each upload below. The count is complete before the first is sent, so even an
        // immediate answer from sendRank cannot decide alone.
        int left = 2;
        bool ok = true;
    };
    auto pending = std::make_shared<Pending>();
    auto answer = [self = vv::Ref<LoginSign>(this), pending](bool ok) {
        pending->ok = pending->ok && ok;
        // Each upload has to answer exactly once: the first answer takes left from 2 to 1 and
        // stops here, the second reaches 0 and decides. ok never returns to true, so true followed
        // by false, or the reverse, opens LogoutConfirm and wipes nothing.
        if (--pending->left > 0 || !self) return;
        if (pending->ok) {
            self->wipeAndReload();
            return;
        }
        gameLog("logout: the latest progress is not on the server; asking before it is deleted");
        if (self->LogoutConfirm) self->LogoutConfirm->open();
    };
    sendRank(static_cast<float>(Profile::globalScore()), answer);
    sendProgress(answer);
}

void LoginSign::LogOutAnyway() { wipeAndReload(); }

void LoginSign::OpenAccountScreen() {
    if (Parent_canvas) Parent_canvas->setActive(true);
}

void LoginSign::ClearPrefs() { vv::Prefs::deleteAll(); }

void LoginSign::wipeAndReload() {
    vv::Prefs::deleteAll();
    // Loading the active scene again rebuilds its components from the store that was just emptied,
    // instead of resetting each one by hand.
    engine().loadScene(engine().activeScene().name());
}

void LoginSign::showError(int indx) { startRoutine(ShowError(indx, kErrorSeconds)); }

vv::Routine LoginSign::ShowError(int indx, float sec) {
    // The sign is tested before the cast, which would turn -1 into a huge index. An unset label is
    // turned down here as well, so the code below can use it freely.
    if (indx < 0 || static_cast<size_t>(indx) >= ErrorsText.size() || !ErrorsText[indx]) {
        common::gameWarning(common::concat("LoginSign: no error label ", indx));
        co_return;
    }
    // The other labels go off first, so a second error within the display time replaces the
    // earlier one instead of appearing beside it.
    for (const auto& label : ErrorsText)
        if (label) label->gameObject().setActive(false);
    // A Ref of its own is kept across the wait, because the label may be destroyed meanwhile; it
    // is tested again before it is hidden.
    const vv::Ref<vv::Text> shown = ErrorsText[indx];
    shown->gameObject().setActive(true);
    co_await vv::seconds(sec);
    if (shown) shown->gameObject().setActive(false);
}

void LoginSign::waiting(const vv::Ref<vv::Selectable>& button, bool waits) {
    if (button) button->setInteractable(!waits);
}

} // namespace velvane::accounts
