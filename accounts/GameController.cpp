/*
 * Button handlers read the input fields, check them and hand a request to the RankSystem
 * singleton; the replies arrive in callbacks that write to the log and, where needed, to the
 * screen. Callbacks that touch the controller hold a vv::Ref to it and test that first, because a
 * scene load can remove the component while a request is under way. Register leads into logIn, the
 * path that start and Auth use too, so credentials are stored in one place and only after the
 * server has accepted them.
 */
#include "accounts/GameController.h"

#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace velvane::accounts {
namespace {

using common::gameLog;
using common::Profile;
using Json = RankSystem::Json;
namespace keys = common::keys;

// References set in the scene may be empty, so the helpers here treat a null one as nothing to do;
// textOf then gives an empty string, which the handlers take as missing input.
void show(const vv::Ref<vv::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

std::string textOf(const vv::Ref<vv::InputField>& field) { return field ? field->text() : std::string(); }

void setText(const vv::Ref<vv::InputField>& field, const std::string& text) {
    if (field) field->setText(text);
}

// Accepts a text only if from_chars succeeds and stops at its very end: "12" and "-3" pass, while
// "12a", " 12", "+12", an empty text and a number too large for long long give nullopt.
std::optional<long long> integerOf(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A JSON string comes back bare, since dump would put quotes around it; other values become their
// JSON text, such as 5 or true.
std::string shown(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

RankSystem::DelJson logged() {
    return [](const Json& reply, bool success) { gameLog(replyLine(reply, success)); };
}

} // namespace

void GameController::start() {
    if (Profile::has(keys::login) && Profile::has(keys::password)) logIn(Profile::login(), Profile::password());
}

void GameController::OpenAuth() {
    show(MainMenuArray, false);
    show(AuthArray, true);
}

void GameController::OpenReg() {
    show(MainMenuArray, false);
    show(RegArray, true);
}

void GameController::Auth() {
    const std::string login = textOf(AuthLogin), password = textOf(AuthPassword);
    if (!login.empty() && !password.empty()) logIn(login, password);
}

void GameController::logIn(const std::string& login, const std::string& password) {
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) return;
    // login and password are captured by value: the parameters are references, and the reply can
    // come after the caller's strings are gone.
    rank->Auth(login, password, [self = vv::Ref<GameController>(this), login, password](const Json& reply, bool success) {
        if (!success) {
            gameLog(replyLine(reply, false));
            return;
        }
        // Storing comes before the test of self, so an accepted login is kept even if the console
        // has gone by the time the reply arrives.
        Profile::set(keys::login, login);
        Profile::set(keys::password, password);
        vv::Prefs::flush();
        gameLog("console: logged in as " + login);
        if (!self) return;
        show(self->MainMenuArray, false);
        show(self->AuthArray, false);
        show(self->RegArray, false);
        show(self->LobbyArray, true);
        const auto params = reply.find("useparams");
        // A reply without "useparams" empties the label, so the text of an earlier login does not
        // stay behind.
        if (self->ParamsText) self->ParamsText->text = params == reply.end() ? std::string() : shown(*params);
    });
}

void GameController::Register() {
    const std::string name = textOf(RegFIO), login = textOf(RegLogin), password = textOf(RegPassword);
    if (name.empty() || login.empty() || password.empty() || password != textOf(RegRePassword)) return;
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) return;
    Json extras = Json::object();
    extras["FIO"] = name;
    rank->Register(login, password, [self = vv::Ref<GameController>(this), login, password](const Json& reply, bool success) {
        if (!success) {
            gameLog(replyLine(reply, false));
            return;
        }
        // Signing up does not open the lobby by itself; the new credentials go through an ordinary
        // login, which stores them and switches the panels.
        if (self) self->logIn(login, password);
    }, &extras);
}

void GameController::Sending() {
    const std::string text = textOf(StringToSend), number = textOf(IntToSend);
    RankSystem* rank = RankSystem::instanse.get();
    if (text.empty() || number.empty() || !rank) return;
    const std::optional<long long> value = integerOf(number);
    if (!value) {
        gameLog("console: \"" + number + "\" is no integer; nothing sent");
        return;
    }
    Json record = Json::object();
    record["stringData"] = text;
    record["intData"] = *value;
    // A missing toggle counts as false, so boolData is part of every record sent.
    record["boolData"] = BoolToSend && BoolToSend->isOn();
    rank->SendData(&record, logged());
}

void GameController::Getting() {
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) return;
    rank->GettingData([self = vv::Ref<GameController>(this)](const Json& reply, bool success) {
        gameLog(replyLine(reply, success));
        if (!success || !self) return;
        // Our server answers with the record under "params" only.
        const bool direct = reply.contains("stringData") || reply.contains("intData") || reply.contains("boolData");
        const auto params = reply.find("params");
        // One of the three members at the top level is enough to choose the reply itself. "params"
        // is taken only when none is there and it is an object; the end test comes before
        // is_object so that an absent member is not dereferenced. If neither place fits, the
        // lookups below find nothing and the fields keep their content.
        const Json& record = direct || params == reply.end() || !params->is_object() ? reply : *params;
        if (const auto s = record.find("stringData"); s != record.end()) setText(self->StringToSend, shown(*s));
        if (const auto i = record.find("intData"); i != record.end()) setText(self->IntToSend, shown(*i));
        if (const auto b = record.find("boolData"); b != record.end() && b->is_boolean() && self->BoolToSend)
            self->BoolToSend->setIsOn(b->get<bool>());
    });
}

void GameController::SendRank() {
    const std::optional<long long> value = integerOf(textOf(RankText));
    RankSystem* rank = RankSystem::instanse.get();
    // The empty test comes before the result of the parse is judged, so an empty field returns
    // silently and only a filled one that is no integer reaches the log.
    if (textOf(RankText).empty() || !rank) return;
    if (!value) {
        gameLog("console: \"" + textOf(RankText) + "\" is no integer; nothing sent");
        return;
    }
    rank->SendRating(static_cast<float>(*value), logged());
}

void GameController::LogOut() {
    // The wipe has to come before the reload: otherwise start would find the stored login and
    // password and log in again.
    vv::Prefs::deleteAll();
    engine().loadScene(engine().activeScene().name());
}

void GameController::TestConnection() {
    if (RankSystem* rank = RankSystem::instanse.get()) rank->TestConnection();
}

} // namespace velvane::accounts
