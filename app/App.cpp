/*
 * Runs the program from its arguments to its exit code. runApp checks the command line, then sets
 * up log, folders, settings and stores, and on top of them the engine, platform, scenes and
 * notifications. One of three runners then drives the engine: a ride check, a script, or frames at
 * wall-clock pace. The order of the locals in runApp matters, because they are destroyed in
 * reverse and the later ones lean on the earlier ones.
 */
#include "app/App.h"

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AudioStep.h"
#include "app/ClockStep.h"
#include "app/CommandLine.h"
#include "app/DragSteps.h"
#include "app/GizmoView.h"
#include "app/MemoryStep.h"
#include "app/MonkeyPlayer.h"
#include "app/NotificationStep.h"
#include "app/NetworkStep.h"
#include "app/Platform.h"
#include "app/RideCheck.h"
#include "app/ReplayStep.h"
#include "app/RideStep.h"
#include "app/ScriptPlayer.h"
#include "app/StateStep.h"
#include "builder/levelfile/LevelFile.h"
#include "common/Profile.h"
#include "content/Scenes.h"
#include "content/scenes/CommunityRideScene.h"
#include "content/scenery/Weathers.h"
#include "content/track/RoadRecipes.h"
#include "platform/config/Settings.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/NotificationService.h"
#include "platform/net/Opener.h"
#include "platform/net/Reachability.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "ride/levelSelected.h"

namespace velvane::app {
namespace {

// A signal handler may write little else than this type; the frame loop polls it between frames,
// so a stop still goes through the normal shutdown.
volatile std::sig_atomic_t g_stopRequested = 0;

void onStopSignal(int) { g_stopRequested = 1; }

// Mirrors every engine line into the --log file.
class LogFile {
public:
    // Appends, so earlier runs' lines stay in the file. The sink captures this, so the object must
    // stay at one address while it is registered. If the file did not open, no sink is added and
    // ok() tells the caller.
    explicit LogFile(const std::string& path) : m_out(path, std::ios::app) {
        if (m_out)
            m_sink = vv::log::addSink([this](const vv::LogLine& line) { m_out << line.text << '\n' << std::flush; });
    }
    // The sink goes before m_out is destroyed, or a later line would be written to a dead stream.
    // Zero means none was registered.
    ~LogFile() {
        if (m_sink) vv::log::removeSink(m_sink);
    }
    bool ok() const { return static_cast<bool>(m_out); }

private:
    std::ofstream m_out;
    int m_sink = 0;
};

// The stored settings of this run; flushed when the run ends.
struct Stores {
    std::unique_ptr<vv::SettingsStore> settings;
    std::unique_ptr<vv::CredentialStore> credentials;

    // The two stores fall back to memory independently, so a run can have lasting settings and
    // temporary secrets, or the reverse. Either way the run goes on.
    void open() {
        const auto data = vv::Folders::persistentDataPath();
        auto opened = vv::SettingsStore::open(data);
        if (opened) {
            settings = std::move(opened.store);
        } else {
            vv::log::error("stored settings unavailable: " + opened.error + "; settings are kept in memory for this run");
            settings = vv::SettingsStore::inMemory();
        }
        auto secrets = vv::CredentialStore::open(data, vv::Folders::keysPath());
        if (secrets) {
            credentials = std::move(secrets.store);
        } else {
            vv::log::error("protected storage unavailable: " + secrets.error + "; secrets are kept in memory for this run");
            credentials = vv::CredentialStore::inMemory();
        }
        // Prefs gets plain pointers while this object keeps ownership, so both stores have to stay
        // alive until the destructor detaches them.
        vv::Prefs::install(settings.get(), credentials.get());
        common::Profile::protectSecrets();
    }
    // Flushes while the stores are still installed, then detaches them before the members are
    // destroyed. Being a destructor, it also runs on the early returns of runApp.
    ~Stores() {
        vv::Prefs::flush();
        vv::Prefs::install(nullptr, nullptr);
    }
};

// The rating secrets sit in the settings file: others on the machine should not read them.
void warnIfSecretsAreReadable(const std::filesystem::path& file) {
    const auto& values = vv::Settings::fileValues();
    const bool holdsSecrets = std::any_of(values.begin(), values.end(), [](const auto& entry) {
        return entry.first == "rating.game_key" || entry.first == "rating.aes_key" || entry.first == "rating.aes_iv";
    });
    std::error_code ec;
    const auto perms = std::filesystem::status(file, ec).permissions();
    using P = std::filesystem::perms;
    // Either read bit is enough: mode 0644 warns, 0600 does not. The error must be ruled out
    // first, since a status that could not be read has unknown permissions, whose bits are all
    // set.
    if (holdsSecrets && !ec && (perms & (P::group_read | P::others_read)) != P::none)
        vv::log::warning("the settings file " + file.string() + " holds the rating secrets and is readable by others");
}

std::filesystem::path defaultConfigPath() { return vv::Folders::keysPath() / "velvane.conf"; }

// Each step name is tied to a function that runs it and, in the calls here, one that validates its
// argument. The lambdas refer to the caller's engine, which outlives the player. The script's
// outcome, as a number, becomes the exit code of the process.
int runScript(vv::Engine& engine, Platform& platform, const CommandLine& options, const vv::LogCapture& capture) {
    ScriptPlayer player(engine, &platform.actions(), capture);
    ScriptActions* actions = &platform.actions();
    player.addStep(
        "ride", [&engine, actions](const nlohmann::json& ride) { return rideStep(engine, actions, ride); },
        validateRideStep);
    player.addStep(
        "dump_state", [&engine](const nlohmann::json& path) { return stateStep(engine, path); }, validateStateStep);
    player.addStep(
        "monkey", [&engine, actions](const nlohmann::json& monkey) { return app::runMonkey(engine, actions, monkey); },
        app::validateMonkeyStep);
    player.addStep("memory", app::logMemory, app::validateMemoryStep);
    player.addStep("network", app::networkStep, app::validateNetworkStep);
    player.addStep(
        "expect_audio", [&engine](const nlohmann::json& audio) { return audioStep(engine, audio); }, validateAudioStep);
    player.addStep("dump_notifications", dumpNotifications, validateNotificationStep);
    player.addStep("set_clock", [&engine](const nlohmann::json& at) { return clockStep(engine, at); }, validateClockStep);
    player.addStep("replay", [&engine](const nlohmann::json& file) { return replayStep(engine, file); }, validateReplayStep);
    addDragSteps(player, engine, actions);
    const ScriptResult result = player.runFile(options.script);
    std::printf("%s\n", result.message.c_str());
    std::fflush(stdout);
    return static_cast<int>(result.outcome);
}

// Frames at the pace of the wall clock, at most 60 a second, until the window closes or the
// process is told to stop. Headless frames keep the virtual clock's 1/60 s.
int runRealTime(vv::Engine& engine, Platform& platform, bool virtualClock) {
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    using Clock = std::chrono::steady_clock;
    // One sixtieth of a second, rounded to whole microseconds.
    constexpr auto kFrame = std::chrono::microseconds(16667);
    auto last = Clock::now();
    while (!g_stopRequested && platform.pumpEvents()) {
        const auto now = Clock::now();
        // The real step runs from frame start to frame start, so it includes the sleep: 5 ms of
        // work sleeps about 11.7 ms and the next step is about 16.7 ms. A frame that took 40 ms is
        // not followed by a sleep, and the next step is about 40 ms long.
        engine.runFrame(virtualClock ? ScriptPlayer::kFrameSeconds : std::chrono::duration<double>(now - last).count());
        last = now;
        const auto spent = Clock::now() - now;
        if (spent < kFrame) std::this_thread::sleep_for(kFrame - spent);
    }
    return 0;
}

} // namespace

// Returns 2 when an argument, or a file or scene it names, cannot be used, 1 when the platform
// cannot be created, and otherwise the code of the runner.
int runApp(const std::vector<std::string>& args) {
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "velvane: %s\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::printf("%s", usage().c_str());
        return 0;
    }

    // A level to play is read before anything starts: a file that holds none ends the run.
    std::optional<common::CustomLevel> playLevel;
    if (!options.playLevel.empty()) {
        if (options.level) {
            std::fprintf(stderr, "velvane: --play-level and --level each choose the level; give one\n");
            return 2;
        }
        auto level = builder::levelfile::readFile(options.playLevel, builder::levelfile::kMaxSlotBytes);
        if (!level) {
            std::fprintf(stderr, "velvane: --play-level: %s\n", level.reason().c_str());
            return 2;
        }
        playLevel = std::move(level).value();
    }

    // The check's line is the run's whole output; the log file still gets every line.
    if (!options.rideCheck.empty()) vv::log::setEchoToStdout(false);

    vv::NetworkMode network = vv::NetworkMode::Auto;
    vv::network::parseMode(options.network, network);
    vv::network::setMode(network);

    // Declared ahead of the stores and the engine, so it is destroyed after them and still
    // receives lines logged while they close.
    std::unique_ptr<LogFile> logFile;
    if (!options.logFile.empty()) {
        logFile = std::make_unique<LogFile>(options.logFile);
        if (!logFile->ok()) {
            std::fprintf(stderr, "velvane: cannot write the log file %s\n", options.logFile.c_str());
            return 2;
        }
    }
    vv::LogCapture capture;

    // Worked out before the data folder option moves the keys folder, so the default settings file
    // is looked for in the usual place even when a run has its own data folder.
    const std::filesystem::path configPath =
        options.config.empty() ? defaultConfigPath() : std::filesystem::path(options.config);
    // The folders have to be set before the stores open, because Stores::open asks for both paths.
    if (!options.dataDir.empty()) {
        vv::Folders::setPersistentDataPath(options.dataDir);
        // The credential key stays apart from the store, beside the chosen data folder.
        vv::Folders::setKeysPath(options.dataDir + ".keys");
    }
    if (!options.cacheDir.empty()) vv::Folders::setTemporaryCachePath(options.cacheDir);

    // A file named on the command line is refused when malformed (automation wants to know);
    // the player's own default file never keeps the game from starting.
    const vv::SettingsLoad settings = vv::Settings::load(
        configPath, options.config.empty() ? vv::SettingsStrictness::Lenient : vv::SettingsStrictness::Strict);
    if (settings.outcome == vv::SettingsLoad::Outcome::Malformed) {
        std::fprintf(stderr, "velvane: %s\n", settings.message.c_str());
        return 2;
    }
    if (settings.outcome == vv::SettingsLoad::Outcome::Damaged)
        vv::log::warning(settings.message);
    else
        vv::log::info(settings.message);
    warnIfSecretsAreReadable(configPath);

    // Declared before the engine, so Prefs stays installed until the engine has been destroyed.
    Stores stores;
    stores.open();
    // A profile that already has curLevel is left alone, so repeating the option on the same data
    // folder does not reset progress.
    if (options.initialProfile && !common::Profile::has(common::keys::curLevel)) common::Profile::applyInitialProfile();

    vv::Engine engine;
    // A given seed starts the shared generator the same way in each run; without one the steady
    // clock's tick count makes runs differ.
    vv::Random::shared().reseed(options.seed.value_or(static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count())));
    // From here the calendar follows the engine's own time instead of the system's. A headless run
    // without a chosen start begins at the present time.
    if (!options.clock.empty() || options.headless) {
        const vv::DateTime start = options.clock.empty() ? vv::clock::now() : *vv::parseIso(options.clock);
        vv::clock::setSource(start, [&engine] { return engine.time().realtimeSinceStartup; });
    }

    auto created = Platform::create(engine, {options.headless, options.width, options.height});
    vv::opener::setLaunching(!options.headless);
    if (!created) {
        std::fprintf(stderr, "velvane: %s\n", created.reason().c_str());
        return 1;
    }
    // Declared after the engine it was created with, so it is destroyed first.
    std::unique_ptr<Platform> platform = std::move(created).value();

    content::scenery::setRunWeather(options.weather);
    content::registerScenes(engine);
    // --level alone rides at once; otherwise the first registered scene, the level menu.
    const std::string startScene = !options.scene.empty() ? options.scene
                                   : playLevel            ? std::string(content::kCommunityRideScene)
                                   : options.level        ? std::string("mainScene")
                                                          : engine.sceneNames().front();
    if (!engine.hasScene(startScene)) {
        std::string names;
        for (const std::string& name : engine.sceneNames()) names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "velvane: no scene named '%s'; the scenes are %s\n", startScene.c_str(), names.c_str());
        return 2;
    }
    if (options.level && *options.level > content::track::kRoadCount) {
        std::fprintf(stderr, "velvane: --level wants a built road, 1 to %d; got %d\n", content::track::kRoadCount,
                     *options.level);
        return 2;
    }
    // The option counts roads from 1 and the carried index from 0, so --level 3 carries 2.
    if (options.level) ride::levelSelected::carry(engine, *options.level - 1);
    // The file's level is the only entry of the list, hence index 0.
    if (playLevel) ride::levelSelected::carry(engine, 0).CustomLevels = {*playLevel};
    // The local notifications keep their schedule in the settings' database; overdue ones go
    // out now, before the first scene.
    vv::NotificationService notifications(stores.settings->path(), vv::NotificationService::desktopSetting(),
                                          !options.headless);
    engine.addSystem(notifications);
    GizmoView gizmos;
    if (options.gizmos) engine.addSystem(gizmos);
    // A ride check gets the engine with no scene loaded by this function.
    if (options.rideCheck.empty()) engine.loadSceneNow(startScene);

    // A ride check wins over a script, and real-time frames run only when neither was asked for.
    const int code = !options.rideCheck.empty() ? runRideCheck(engine, platform->actions(), options.rideCheck)
                     : options.script.empty() ? runRealTime(engine, *platform, options.headless) : runScript(engine, *platform, options, capture);
    engine.shutdown();
    // The systems are locals that die before the engine, so they are taken out after shutdown,
    // which still runs with them attached, and before the engine could be left referring to
    // destroyed objects.
    if (options.gizmos) engine.removeSystem(gizmos);
    engine.removeSystem(notifications);
    // The clock's source may refer to the engine, so it is dropped while the engine still exists.
    vv::clock::reset();
    return code;
}

} // namespace velvane::app
