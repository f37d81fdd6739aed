/*
 * Builds the objects a ride test needs and wires them together by hand. The engine starts without
 * the scene; a test calls makeSession(), which creates the roads, canvas, popups and HUD, fills in
 * the fields of the manager and the HUD controller, and returns the manager. The test then drives
 * the engine and reads the outcome through the session, the roads or activeStars().
 */
#pragma once
// A ride scene in miniature for the ride components' tests: a real engine and a real store in
// a temporary folder, the ride manager on "sm" with its HUD texts and popups, and roads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "ride/SessionManager.h"
#include "ride/UI_controller.h"
#include "tests/support/TempStores.h"

namespace velvane::ride {

class RideFixture : public ::testing::Test {
protected:
    vv::Text& text(const std::string& name, vv::GameObject* parent = nullptr) {
        return engine.createObject(name, parent).addComponent<vv::Text>();
    }

    // The ride manager with roadCount roads "[Level1]".., HUD texts and inactive popups.
    SessionManager& makeSession(int roadCount, bool building = false, bool custom = false) {
        // Stays open until the return, so it still spans the field assignments that follow each
        // addComponent().
        vv::Engine::ActivationBatch batch(engine);
        // A second call refills the list instead of adding to it. With roadCount 2 it holds
        // "[Level1]" at index 0 and "[Level2]" at index 1.
        roads.clear();
        for (int i = 0; i < roadCount; ++i) {
            vv::GameObject& road = engine.createObject("[Level" + std::to_string(i + 1) + "]");
            road.setTag("road");
            roads.emplace_back(&road);
        }
        vv::GameObject& canvas = engine.createObject("Canvas");
        vv::GameObject& win = engine.createObject("PopupWin", &canvas);
        win.setActive(false);
        vv::GameObject& loose = engine.createObject("PopupLoose", &canvas);
        loose.setActive(false);
        vv::GameObject& hud = engine.createObject("HUD", &canvas);
        vv::GameObject& sm = engine.createObject("SessionManager");
        sm.setTag("sm");
        auto& session = sm.addComponent<SessionManager>();
        session.BuildingLevel = building;
        session.CustomLevels = custom;
        session.Roads = roads;
        // The HUD child, not the Canvas object: the popups are its siblings, not its children.
        session.UI_canvas = hud;
        session.popup_win = win;
        session.popup_loose = loose;
        session.ScoreWin = text("ScoreWin", &win);
        session.LevelNumWin = text("LevelNumWin", &win);
        session.TextStyle = text("TextStyle", &win);
        session.PickCoinsText = text("PickCoinsText", &hud);
        for (int i = 0; i < 3; ++i) {
            vv::GameObject& star = engine.createObject("Star" + std::to_string(i), &win);
            star.setActive(false);
            session.p_Stars.emplace_back(&star);
        }
        auto& hudController = sm.addComponent<UI_controller>();
        hudController.speed_text = text("Speed", &hud);
        hudController.hearts_text = text("Hearts", &hud);
        hudController.coins_text = text("Coins", &hud);
        hudController.level_label = text("Level", &hud);
        return session;
    }

    // Asks each star for its own flag, as the stars hang under PopupWin, which starts inactive.
    int activeStars(const SessionManager& s) const {
        int n = 0;
        for (const auto& star : s.p_Stars) n += star->activeSelf() ? 1 : 0;
        return n;
    }

    // Order matters: members go in reverse, so the roads go first, then the engine, while the log
    // capture and the stores still exist.
    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    std::vector<vv::Ref<vv::GameObject>> roads;
};

} // namespace velvane::ride
