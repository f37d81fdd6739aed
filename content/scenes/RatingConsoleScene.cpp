/*
 * Builds a plain test screen from code: panels laid over each other on one canvas, their buttons
 * bound to methods of a single GameController. The controller is handed pointers to the panels and
 * input fields, since its handlers take no arguments. Only the main menu starts visible.
 */
#include "content/scenes/RatingConsoleScene.h"

#include <string>

#include "accounts/GameController.h"
#include "accounts/RankSystem.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

namespace velvane::content {
namespace {

using accounts::GameController;
using vv::GameObject;

// Each panel covers the whole canvas and they share the same rows, so two active at once would
// overlap.
GameObject& array(GameObject& canvas, const char* name, bool shown) {
    GameObject& o = canvas.scene().createObject(name, &canvas);
    o.addComponent<vv::RectTransform>().stretch();
    o.setActive(shown);
    return o;
}

// Rows from the top of the screen, one every 60 units.
vv::ui::Placement row(int index, float x = 0, float width = 420) {
    // Offsets count down from the top centre: row 3 sits at -220, and a height of 48 leaves 12
    // units between rows.
    return {{width, 48}, {x, -40 - 60.0f * static_cast<float>(index)}, {0.5f, 1}};
}

// The name is passed twice, for the object and for the words shown in it.
vv::InputField& field(GameObject& parent, const char* name, int index, bool password = false) {
    return vv::ui::makeInputField(parent, name, name, row(index), password);
}

// Only methods without parameters fit op; a handler that needs input has to get it from the fields
// stored on the console.
void button(GameObject& parent, const char* name, vv::ui::Placement at, GameController& console, void (GameController::*op)()) {
    vv::ui::makeButton(parent, name, name, at).onClick.bind(console, op);
}

} // namespace

void buildRatingConsoleScene(vv::Scene& scene) {
    scene.createObject("RankSystem").addComponent<accounts::RankSystem>();
    auto& console = scene.createObject("Console").addComponent<GameController>();
    GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();

    GameObject& menu = array(canvas, "MainMenuArray", true);
    button(menu, "OpenAuth", row(1), console, &GameController::OpenAuth);
    button(menu, "OpenReg", row(2), console, &GameController::OpenReg);
    button(menu, "TestConnection", row(3), console, &GameController::TestConnection);
    console.MainMenuArray = &menu;

    // Built hidden rather than on demand, so the console has its pointers to the panel and fields
    // from the start.
    GameObject& auth = array(canvas, "AuthArray", false);
    console.AuthLogin = &field(auth, "AuthLogin", 1);
    console.AuthPassword = &field(auth, "AuthPassword", 2, true);
    button(auth, "Auth", row(3), console, &GameController::Auth);
    console.AuthArray = &auth;

    GameObject& reg = array(canvas, "RegArray", false);
    console.RegFIO = &field(reg, "RegFIO", 1);
    console.RegLogin = &field(reg, "RegLogin", 2);
    console.RegPassword = &field(reg, "RegPassword", 3, true);
    // The password is asked for twice, and both fields are masked like the one for logging in.
    console.RegRePassword = &field(reg, "RegRePassword", 4, true);
    button(reg, "Register", row(5), console, &GameController::Register);
    console.RegArray = &reg;

    GameObject& lobby = array(canvas, "LobbyArray", false);
    // Row 0 is used only here, wider than the others to make room for the text.
    console.ParamsText = &vv::ui::makeText(lobby, "ParamsText", "", row(0, 0, 1000));
    console.StringToSend = &field(lobby, "StringToSend", 1);
    console.IntToSend = &field(lobby, "IntToSend", 2);
    console.BoolToSend = &vv::ui::makeToggle(lobby, "BoolToSend", "BoolToSend", false, row(3));
    // Two buttons share a row: 200 wide at -110 and 110, they span -210 to 210, the width of a
    // full row, with 20 between.
    button(lobby, "Sending", row(4, -110, 200), console, &GameController::Sending);
    button(lobby, "Getting", row(4, 110, 200), console, &GameController::Getting);
    console.RankText = &field(lobby, "RankText", 5);
    button(lobby, "SendRank", row(6, -110, 200), console, &GameController::SendRank);
    // Offered here as well as in the main menu, so the connection can be tested from either panel.
    button(lobby, "TestConnection", row(6, 110, 200), console, &GameController::TestConnection);
    button(lobby, "LogOut", row(7), console, &GameController::LogOut);
    console.LobbyArray = &lobby;
}

} // namespace velvane::content
