/*
 * Rides pending levels with the game in worker threads and settles them by the results. A worker
 * claims a number with take, calls ride seed by seed, and lists the level at the first win or
 * rejects it when all seeds are lost; measure and keepProof write the files that a won level gets.
 * m_mutex guards m_riding and m_retryAt and is not held while the game runs. The catalogue holds
 * the queue, so wake passes no number.
 */
#include "server/levelpool/Verifier.h"

#include <unistd.h>

#include <chrono>
#include <system_error>

#include "server/common/GameRun.h"
#include "server/levelpool/UploadCheck.h"

namespace velvane::levelpool {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAutopilotScript = R"([
  {"ride": {"policy": "autopilot", "max_seconds": 240}},
  {"expect_log": "ride: won after"}
]
)";

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Verifier::Verifier(Catalogue& catalogue, const PoolFiles& files, VerifyOptions options,
                   std::function<void(const std::string&)> log)
    : m_catalogue(catalogue), m_files(files), m_options(std::move(options)), m_log(std::move(log)),
      m_script(files.folder() / "verify" / "autopilot.json") {}

Verifier::~Verifier() {
    // The flag is also handed to runGame, so that a ride in progress can end as stopped. A notify
    // that a worker misses costs at most its one-second wait.
    m_stop = true;
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
}

vv::Result<void> Verifier::start() {
    if (m_options.workers <= 0) return {};
    std::error_code ec;
    // Run folders left by an earlier server go, and the script with them, so it is written anew
    // before the first worker starts.
    fs::remove_all(m_script.parent_path(), ec);
    fs::create_directories(m_script.parent_path(), ec);
    if (ec) return vv::fail(m_script.parent_path().string() + ": cannot make the folder: " + ec.message());
    if (auto ok = m_files.write(m_script, kAutopilotScript); !ok) return ok;
    // This does not fail start: a ride that cannot start counts as Broken and is tried again
    // later.
    if (::access(m_options.game.c_str(), X_OK) != 0) m_log("verify: the game " + m_options.game + " cannot be run; levels stay pending");
    for (int i = 0; i < m_options.workers; ++i) m_threads.emplace_back([this] { work(); });
    return {};
}

void Verifier::wake() { m_wake.notify_all(); }

// The caller must hold m_mutex. The number is entered in m_riding here, so two workers cannot get
// the same level; on false, number is untouched.
bool Verifier::take(long long& number) {
    const double now = steadySeconds();
    for (const long long n : m_catalogue.pending()) {
        if (m_riding.count(n)) continue;
        if (auto retry = m_retryAt.find(n); retry != m_retryAt.end() && retry->second > now) continue;
        m_riding.insert(n);
        number = n;
        return true;
    }
    return false;
}

void Verifier::work() {
    while (!m_stop) {
        long long n = 0;
        {
            std::unique_lock lock(m_mutex);
            if (!take(n)) {
                // The one-second limit also picks up levels whose retry time has come, which
                // nobody announces.
                m_wake.wait_for(lock, std::chrono::seconds(1));
                continue;
            }
        }
        const std::string name = levelName(n);
        std::string line;
        std::vector<SeedRide> rides;
        Ride outcome = Ride::Lost;
        bool listed = false;
        for (int seed = 1; seed <= m_options.seeds && !m_stop; ++seed) {
            SeedRide measured;
            outcome = ride(n, seed, line, measured);
            // A broken ride is not measured and ends the seeds; if an earlier seed won, the level
            // stays listed.
            if (outcome == Ride::Broken) break;
            rides.push_back(measured);
            // With loss, win, loss the level is listed after seed 2, and seed 3 is still ridden
            // for the measure.
            if (outcome != Ride::Won || listed) continue;
            listed = true;
            (void)m_catalogue.settle(n, LevelState::Listed, "");
            m_log("verify: " + name + " listed (" + line + ")");
        }
        if (listed) {
            measure(n, rides);
            if (outcome == Ride::Broken) m_log("verify: " + name + " measured on " + std::to_string(rides.size()) + " seeds only: " + line);
        } else if (outcome == Ride::Lost && !m_stop) {
            // Lost and not listed means that no seed was won or broken. A stop leaves the level
            // pending instead.
            const std::string reason = "the autopilot did not finish it on seeds 1 to " + std::to_string(m_options.seeds) +
                                       (line.empty() ? "" : " (" + line + ")");
            (void)m_catalogue.settle(n, LevelState::Rejected, reason);
            m_log("verify: " + name + " rejected: " + reason);
        } else if (!m_stop) {
            m_log("verify: " + name + " stays pending: " + line);
        }
        // The claim ends only after settling, so that another worker does not find the level still
        // pending and ride it again.
        std::lock_guard lock(m_mutex);
        m_riding.erase(n);
        if (outcome == Ride::Broken && !listed) m_retryAt[n] = steadySeconds() + m_options.retrySeconds;
        else m_retryAt.erase(n);
    }
}

void Verifier::measure(long long number, const std::vector<SeedRide>& rides) {
    const std::string name = levelName(number);
    if (auto written = m_files.write(m_files.measure(number), measureJson(rides)); !written) {
        m_log("verify: " + name + " has no measure: " + written.reason());
        return;
    }
    int wins = 0;
    for (const SeedRide& r : rides) wins += r.won;
    m_log("verify: " + name + " mark " + std::to_string(difficultyMark(rides)) + " (" + std::to_string(wins) + " of " +
          std::to_string(rides.size()) + " seeds won)");
}

void Verifier::keepProof(long long number, const fs::path& recording) {
    std::error_code ec;
    // An existing proof stays, so later wins change nothing.
    if (fs::exists(m_files.proof(number), ec)) return;
    const std::string name = levelName(number);
    const auto text = m_files.read(recording);
    if (!text || text->empty()) {
        m_log("verify: " + name + " won without a recording: no proof");
        return;
    }
    if (auto written = m_files.write(m_files.proof(number), *text); !written) {
        m_log("verify: " + name + " has no proof: " + written.reason());
        return;
    }
    m_log("verify: " + name + " proof kept (" + std::to_string(text->size()) + " bytes)");
}

Verifier::Ride Verifier::ride(long long number, int seed, std::string& line, SeedRide& measured) {
    // Level 42 on seed 1 runs in "42-1"; the claim in m_riding keeps the folder to one worker.
    const fs::path run = m_script.parent_path() / (std::to_string(number) + "-" + std::to_string(seed));
    std::error_code ec;
    fs::remove_all(run, ec);
    fs::create_directories(run / "data", ec);
    const std::vector<std::string> args = {m_options.game, "--headless", "--seed", std::to_string(seed), "--data-dir",
                                           (run / "data").string(), "--config", (run / "none.conf").string(), "--log",
                                           (run / "ride.log").string(), "--play-level", m_files.level(number).string(),
                                           "--script", m_script.string()};
    const server::GameRun game = server::runGame(args, run / "out.txt", m_options.limitSeconds, m_stop);
    using End = server::GameRun::End;
    // The log is not read when the game was stopped, could not start or did not end by itself.
    if (game.end != End::Exited && game.end != End::Signalled) {
        line = game.end == End::Stopped       ? "the server stopped"
               : game.end == End::CannotStart ? game.why
                                              : "seed " + std::to_string(seed) + " " + game.describe(m_options.limitSeconds);
        fs::remove_all(run, ec);
        return Ride::Broken;
    }
    const RideLog log = readRideLog(m_files.read(run / "ride.log").value_or(""));
    line = log.rideLine;
    // Exit 0 and 1 decide; another code or a signal stays Broken, and its description replaces the
    // log's line.
    Ride outcome = Ride::Broken;
    if (game.exited(0)) outcome = Ride::Won;
    else if (game.exited(1)) outcome = Ride::Lost;
    else line = "seed " + std::to_string(seed) + " " + game.describe(m_options.limitSeconds);
    // rideSeconds gets the log's line, so this comes before an empty line is filled with a
    // fallback text.
    measured = {seed, outcome == Ride::Won, rideSeconds(line), outcome == Ride::Won ? log.staminaLeft : std::nullopt};
    // Must come before the remove_all below, which deletes the recording.
    if (outcome == Ride::Won) keepProof(number, run / "data" / "proof.ride");
    if (line.empty()) line = "seed " + std::to_string(seed) + (outcome == Ride::Won ? " won" : " lost");
    fs::remove_all(run, ec);
    return outcome;
}

} // namespace velvane::levelpool
