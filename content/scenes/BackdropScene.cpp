/*
 * Sets up the backdrop showcase: a camera that pans sideways, the backdrop built for it and a
 * control panel over both. The panel's widgets act on the sky and the weather through listeners
 * that hold Refs and test them at each use. Hiding the panel and showing the full-screen sky
 * button go together, so one of the two is there to bring the other back. Without a sky no panel
 * is made.
 */
#include "content/scenes/BackdropScene.h"

#include <string>

#include "builder/CameraMove.h"
#include "content/scenery/Backdrop.h"
#include "content/scenes/SceneBackdrops.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "scenery/SkyReadout.h"
#include "content/scenery/Weathers.h"
#include "scenery/TimeandSky.h"
#include "scenery/WeatherController.h"

namespace velvane::content {
namespace {

using velvane::scenery::TimeandSky;
using vv::ui::Placement;

// The rates the Rate button steps through, simulated seconds a second.
constexpr float kRates[] = {1, 60, -60, 3600};

// The cast drops nothing because the rates are whole numbers; -60 gives "Rate -60x".
std::string rateLabel(float rate) { return "Rate " + std::to_string(static_cast<int>(rate)) + "x"; }

// The weather may be null: its name and buttons are still made, but their presses then do nothing.
// The sky is required.
void panel(vv::Scene& scene, TimeandSky& backdropSky, velvane::scenery::WeatherController* weather,
           const std::string& weatherName) {
    vv::GameObject& canvas = vv::ui::makeCanvas(scene, "Canvas").gameObject();
    // Behind the panel and shown only while it is hidden: a tap anywhere on the sky.
    vv::Button& sky = vv::ui::makeButton(canvas, "Sky", "", {{1280, 720}, {0, 0}});
    sky.gameObject().getComponent<vv::Image>()->color = vv::Color::clear();
    sky.gameObject().setActive(false);
    vv::GameObject& p =
        vv::ui::makeImage(canvas, "Panel", {0.05f, 0.07f, 0.12f, 0.6f}, {{260, 470}, {20, -20}, {0, 1}}).gameObject();
    vv::Ref<vv::GameObject> panelRef(p), skyTap(sky.gameObject());
    sky.onClick.addListener([panelRef, skyTap] {
        if (panelRef) panelRef->setActive(true);
        if (skyTap) skyTap->setActive(false);
    });
    vv::Text& clock = vv::ui::makeText(p, "Clock", "00:00", {{220, 44}, {0, 200}}, vv::TextAnchor::MiddleCenter, 36);
    vv::Text& stars = vv::ui::makeText(p, "Stars", "0%", {{220, 30}, {0, 162}});
    auto& readout = p.addComponent<velvane::scenery::SkyReadout>();
    readout.sky = backdropSky;
    readout.clock = clock;
    readout.stars = stars;

    vv::Ref<TimeandSky> skyRef(backdropSky);
    vv::Button& rate = vv::ui::makeButton(p, "Rate", rateLabel(kRates[0]), {{220, 44}, {0, 115}});
    // Relies on makeButton() naming its label "Text"; the result of find() is used without a
    // check.
    vv::Ref<vv::Text> rateText(rate.gameObject().find("Text")->getComponent<vv::Text>());
    rate.onClick.addListener([skyRef, rateText] {
        if (!skyRef) return;
        // Finds the current rate in the table and takes the one after it: 60 is at 1, so 2 gives
        // -60, and 3600 at 3 wraps to 0, which is 1. A rate set elsewhere that is not in the table
        // also goes to 0. Exact comparison works as the values come from this same table.
        size_t next = 0;
        for (size_t i = 0; i < std::size(kRates); ++i)
            if (kRates[i] == skyRef->timeRate) next = (i + 1) % std::size(kRates);
        skyRef->timeRate = kRates[next];
        if (rateText) rateText->text = rateLabel(kRates[next]);
    });
    vv::Toggle& pause = vv::ui::makeToggle(p, "Pause", "Pause", false, {{220, 36}, {0, 65}});
    // Pausing leaves timeRate alone, so the clock resumes at the rate chosen before, even one
    // chosen during the pause.
    pause.onValueChanged.addListener([skyRef](bool on) {
        if (skyRef) skyRef->pauseTime = on;
    });
    vv::ui::makeButton(p, "Hide", "Hide", {{220, 40}, {0, -200}}, [panelRef, skyTap] {
        if (panelRef) panelRef->setActive(false);
        if (skyTap) skyTap->setActive(true);
    });
    vv::ui::makeText(p, "Weather", weatherName, {{220, 30}, {0, 25}});
    vv::Ref<velvane::scenery::WeatherController> w(weather);
    vv::ui::makeButton(p, "Wind", "Wind", {{220, 40}, {0, -20}}, [w] {
        // The final true keeps the present settings, so the zeros do not become the wind's values.
        if (w) w->ChangeWind(!w->isWindOn, 0, 0, true);
    });
    vv::ui::makeButton(p, "Lightning", "Lightning", {{220, 40}, {0, -66}}, [w] {
        if (w) w->ChangeLightening(!w->isLighteningOn, 0, true);
    });
    vv::ui::makeButton(p, "Frequency", "Frequency x2", {{220, 40}, {0, -112}}, [w] {
        // Passes the present on or off state back unchanged, and false so that the new frequency
        // is taken. Each press doubles it with no upper limit here, and 0 stays 0.
        if (w) w->ChangeLightening(w->isLighteningOn, w->myLightening.lighteningFrequency * 2, false);
    });
}

} // namespace

void buildBackdropScene(vv::Scene& scene) {
    vv::Camera& camera = scenes::addDriftingCamera(scene);
    // Pans sideways by drag where the panel is not (the hills end a little below the view).
    auto& pan = camera.gameObject().addComponent<builder::CameraMove>();
    pan.panVertically = false;
    // Without this test, a drag that starts on the panel's buttons would move the view as well.
    pan.mayPan = [] { return !vv::Input::isPointerOverUI(); };
    const content::scenery::Backdrop backdrop = content::scenery::buildBackdrop(scene, &camera);
    // The backdrop record is local to this call; the listeners keep Refs to the sky and the
    // weather, not to the record.
    if (backdrop.sky) panel(scene, *backdrop.sky, backdrop.weather, backdrop.weatherName);
}

} // namespace velvane::content
