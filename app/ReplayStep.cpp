/*
 * Plays a recorded ride again in the running engine and logs how it ended. The recording is read
 * and held against this run first; then its profile values, weather and road are put in place, the
 * scene is loaded, and each recorded frame's input is queued and run. A refusal before the profile
 * is touched leaves the game's state as it was.
 */
#include "app/ReplayStep.h"

#include <nlohmann/json.hpp>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "content/scenes/CommunityRideScene.h"
#include "content/scenery/Weathers.h"
#include "content/track/RoadRecipes.h"
#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "ride/SessionManager.h"
#include "ride/SimulationVersion.h"
#include "ride/levelSelected.h"
#include "ride/replay/RideRecorder.h"

namespace velvane::app {

// get_ref throws on anything but a string, so the type is tested first.
std::string validateReplayStep(const nlohmann::json& argument) {
    return argument.is_string() && !argument.get_ref<const std::string&>().empty() ? "" : "wants a file name";
}

std::string replayStep(vv::Engine& engine, const nlohmann::json& argument) {
    const std::string file = argument.get<std::string>();
    const vv::Result<std::string> text = vv::readFileText(file, ride::RideRecording::kMaxBytes);
    // A failed read is turned into a failed recording, so the one test below reports both kinds.
    vv::Result<ride::RideRecording> read = text ? ride::readRecording(*text) : vv::Result<ride::RideRecording>(vv::fail(text.reason()));
    if (!read) return "replay: " + read.reason();
    const ride::RideRecording& r = *read;
    if (r.version != ride::kSimulationVersion)
        return "replay: recorded by version " + std::to_string(r.version) + ", this game is " + std::to_string(ride::kSimulationVersion);
    if (r.road > content::track::kRoadCount) return "replay: there is no road " + std::to_string(r.road);
    if (!content::scenery::weatherNamed(r.weather)) return "replay: there is no weather \"" + r.weather + "\"";
    vv::InputSystem* input = vv::InputSystem::current();
    if (!input) return "replay: this run has no input";
    if (vv::Input::screenWidth() != r.screenWidth || vv::Input::screenHeight() != r.screenHeight)
        return "replay: the ride was recorded on " + std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight) +
               ", this run's screen is " + std::to_string(vv::Input::screenWidth()) + "x" + std::to_string(vv::Input::screenHeight());

    // Road 0 stands for a shared level; the others count from 1 while carry() and levelScore()
    // count from 0, so road 3 is passed as 2.
    const bool shared = r.road == 0;
    const ride::levelSelected* carried = ride::levelSelected::instance.get();
    if (shared && (!carried || carried->CustomLevels.empty()))
        return "replay: a shared level's ride is replayed on its level (--play-level FILE)";

    // Set before the scene loads, so that what the scene reads while starting is already the
    // recorded state.
    for (const auto& [name, value] : r.profile) common::Profile::set(common::IntKey{name, 0}, value);
    content::scenery::setRunWeather(r.weather);
    if (!shared) ride::levelSelected::carry(engine, r.road - 1);
    const std::string scene = shared ? content::kCommunityRideScene : "mainScene";
    // Offered for this one load and withdrawn straight after, even when the load fails, so a later
    // ride does not meet a pointer to a recording that is gone.
    ride::RideRecorder::replayNext(&r);
    const bool loaded = engine.loadSceneNow(scene);
    ride::RideRecorder::replayNext(nullptr);
    if (!loaded) return "replay: no scene " + scene;

    size_t next = 0;
    for (size_t frame = 0; frame < r.frameSeconds.size(); ++frame) {
        // Input is queued before its frame runs, and next carries the place reached in the
        // recording from frame to frame. Each frame lasts as long as it did when recorded.
        next = ride::queueRecordedFrame(r, next, static_cast<int>(frame));
        engine.runFrame(r.frameSeconds[frame]);
    }
    const ride::SessionManager* session = ride::SessionManager::instance.get();
    // No session, or a win with die also set, counts as not won; that is only logged, and the step
    // still holds.
    const bool won = session && session->win && !session->die;
    if (shared)
        vv::log::info(won ? common::concat("replay: won the shared level after ", r.frameSeconds.size(), " frames")
                          : common::concat("replay: the shared level not won after ", r.frameSeconds.size(), " frames"));
    else if (won)
        vv::log::info("replay: won road " + std::to_string(r.road) + ", score " +
                      std::to_string(common::Profile::levelScore(r.road - 1)));
    else
        vv::log::info("replay: road " + std::to_string(r.road) + " not won after " + std::to_string(r.frameSeconds.size()) + " frames");
    return "";
}

} // namespace velvane::app
