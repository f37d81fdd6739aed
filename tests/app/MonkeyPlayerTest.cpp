// The monkey step on a real engine and headless platform: a small screen of every kind of
// control, where one button opens a popup and another loads a second scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/MonkeyPlayer.h"
#include "app/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"

using namespace vv;

namespace {

// What the controls' own listeners noticed. The counts only grow, while typed holds the latest
// text of the input field.
struct Seen {
    int clicks = 0;
    int toggles = 0;
    int slides = 0;
    std::string typed;
};

// The counters live in the fixture and not in the scene, so they survive every scene load during a
// run. Both scenes are registered before the first load, since the buttons ask for them by name.
class MonkeyPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the platform is created, so that no real sound device is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine = std::make_unique<Engine>();
        auto created = velvane::app::Platform::create(*engine, {true, 640, 360});
        ASSERT_TRUE(created) << created.reason();
        platform = std::move(*created);
        engine->registerScene("Controls", [this](Scene& scene) { buildControls(scene); });
        engine->registerScene("Elsewhere", [](Scene& scene) {
            // The only control of this scene leads back, so a run that wanders here can return to
            // the other controls.
            ui::makeButton(ui::makeCanvas(scene, "Canvas").gameObject(), "Back", "Back", {{400, 200}},
                           [] { Engine::current().loadScene("Controls"); });
        });
        engine->loadSceneNow("Controls");
    }
    // The engine shuts down while the platform still exists, and the platform goes before the
    // engine it was created on. This also runs when SetUp stopped at its assertion, where platform
    // is still null and reset does nothing.
    void TearDown() override {
        if (engine) engine->shutdown();
        platform.reset();
        engine.reset();
    }

    void buildControls(Scene& scene) {
        GameObject& canvas = ui::makeCanvas(scene, "Canvas").gameObject();
        ui::makeButton(canvas, "Count", "Count", {{240, 80}, {-400, 200}}, [this] { ++seen.clicks; });
        ui::makeToggle(canvas, "Flip", "Flip", false, {{240, 60}, {-400, 0}}).onValueChanged.addListener([this](bool) {
            ++seen.toggles;
        });
        ui::makeSlider(canvas, "Level", 0, 10, 5, {{400, 40}, {0, -200}}).onValueChanged.addListener([this](float) {
            ++seen.slides;
        });
        ui::makeInputField(canvas, "Name", "name", {{300, 60}, {400, 200}})
            .onValueChanged.addListener([this](const std::string& text) { seen.typed = text; });
        Popup& popup = ui::makePopup(canvas, "Dialog", Color::black(), {{500, 300}});
        // The two buttons hold a Ref and test it before use, so a click that finds the popup gone
        // does nothing.
        Ref<Popup> dialog(popup);
        ui::makeButton(popup.gameObject(), "Close", "Close", {{200, 60}}, [dialog] {
            if (dialog) dialog->close();
        });
        ui::makeButton(canvas, "Open", "Open", {{200, 60}, {0, 0}}, [dialog] {
            if (dialog) dialog->open();
        });
        ui::makeButton(canvas, "Away", "Away", {{200, 60}, {400, -50}}, [] { Engine::current().loadScene("Elsewhere"); });
    }

    // The monkey's own lines of one run.
    std::vector<std::string> play(const nlohmann::json& argument) {
        // The capture starts before the run and is read after it. Only lines that begin with
        // "monkey: " are kept, so other log output cannot upset the comparison of two runs.
        LogCapture log;
        EXPECT_EQ(velvane::app::runMonkey(*engine, &platform->actions(), argument), "");
        std::vector<std::string> lines;
        for (const LogLine& line : log.lines())
            if (line.text.starts_with("monkey: ")) lines.push_back(line.text);
        return lines;
    }

    // Looks for the text anywhere in a line, so callers can leave out parts that vary, such as the
    // action number.
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<velvane::app::Platform> platform;
    Seen seen;
};

TEST_F(MonkeyPlayerTest, OperatesEveryKindOfControlAndFollowsPopupsAndScenes) {
    // The fixed seed makes the random choices repeatable, and the long run gives each control time
    // to be picked.
    const auto lines = play({{"seconds", 240}, {"seed", 3}});
    EXPECT_GT(seen.clicks, 0);
    EXPECT_GT(seen.toggles, 0);
    EXPECT_GT(seen.slides, 0);
    EXPECT_FALSE(seen.typed.empty());
    EXPECT_TRUE(has(lines, "monkey: scene Controls at action 0, 0.0 s"));
    EXPECT_TRUE(has(lines, "monkey: scene Elsewhere at action "));
    EXPECT_TRUE(has(lines, "monkey: popup Canvas/Dialog at action "));
    // The text ends at the decimal point, so a run that stops a fraction past 240 seconds still
    // matches.
    EXPECT_TRUE(has(lines, "monkey: seed 3, 240."));
    EXPECT_TRUE(has(lines, " 2 scenes, ")) << lines.back();
}

TEST_F(MonkeyPlayerTest, TheSameSeedReplaysTheSameActionsAndTheGameKeepsItsRandomStream) {
    Random::shared().reseed(11);
    const auto first = play({{"seconds", 30}, {"seed", 5}, {"trace", true}});
    // A second generator with the same seed shows what the shared one should give next. Had the
    // run drawn even one number from the shared stream, the two would be a step apart.
    Random fresh(11);
    EXPECT_EQ(Random::shared().nextU32(), fresh.nextU32()) << "the monkey draws from its own stream";

    // The first run may have ended in the other scene or with controls changed, so the scene is
    // built anew to give the next run the same start. The shared stream has moved on by one draw,
    // which must not matter to the replay.
    engine->loadSceneNow("Controls");
    const auto again = play({{"seconds", 30}, {"seed", 5}, {"trace", true}});
    // Two nearly empty logs would also be equal, so the first must hold more than 20 lines before
    // the comparison means much.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(first, again);
    engine->loadSceneNow("Controls");
    EXPECT_NE(play({{"seconds", 30}, {"seed", 6}, {"trace", true}}), first);
}

} // namespace
