#include "server/rating/RideVerifier.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/core/FileText.h"
#include "platform/storage/AtomicFile.h"
#include "server/common/GameRun.h"
#include "server/rating/UpgradeClaims.h"

namespace velvane::rating {
namespace fs = std::filesystem;
namespace {

constexpr std::uintmax_t kMaxLogBytes = 1 << 20;

// The score of the replay's "replay: won road N, score S" line for this road, or -1.
long long replayedScore(const std::string& log, int road) {
    const std::string head = "replay: won road " + std::to_string(road) + ", score ";
    const size_t at = log.find(head);
    if (at == std::string::npos) return -1;
    long long score = -1;
    return std::sscanf(log.c_str() + at + head.size(), "%lld", &score) == 1 ? score : -1;
}

// ": why" from the game's "step N (replay) failed: replay: why" line, or "".
std::string refusalOf(const std::string& output) {
    const std::string head = "(replay) failed: replay: ";
    const size_t at = output.find(head);
    if (at == std::string::npos) return "";
    const size_t from = at + head.size();
    return ": " + output.substr(from, std::min<size_t>(output.find('\n', from) - from, 200));
}

} // namespace

RideVerifier::RideVerifier(RatingStore& store, ReplayOptions options, std::function<void(const std::string&)> log)
    : m_store(store), m_options(std::move(options)), m_log(std::move(log)) {}

RideVerifier::~RideVerifier() {
    m_stop = true;
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
    std::error_code ec;
    if (!m_threads.empty()) fs::remove_all(m_options.folder, ec);
}

vv::Result<void> RideVerifier::start() {
    if (m_options.workers <= 0) return {};
    std::error_code ec;
    fs::remove_all(m_options.folder, ec);
    fs::create_directories(m_options.folder, ec);
    if (ec) return vv::fail(m_options.folder.string() + ": cannot make the folder: " + ec.message());
    queuePending();
    // Stop signals are for the thread that serves (RatingHttp.h): workers start with them blocked.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    for (int i = 0; i < m_options.workers; ++i) m_threads.emplace_back([this] { work(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return {};
}

void RideVerifier::queuePending() {
    for (PendingRide& p : m_store.pendingRides()) {
        auto recording = ride::readRecording(p.recording);
        if (!recording) {
            // Nothing can ever judge it: dropping it is the verdict.
            m_log("replay: " + p.login + " pending ride " + std::to_string(p.id) + " not verified: " + recording.reason());
            if (const auto removed = m_store.removePendingRide(p.id); !removed) m_log("replay: " + removed.reason());
            continue;
        }
        m_queue.push_back({p.id, p.accountId, std::move(p.login), std::move(recording).value()});
    }
    m_held = m_queue.size();
}

RideVerifier::Taken RideVerifier::enqueue(long long accountId, std::string login, ride::RideRecording recording) {
    {
        std::lock_guard lock(m_mutex);
        if (m_held >= kMaxQueued) return Taken::Full;
        ++m_held; // the place is this ride's while the store writes it
    }
    const auto id = m_store.addPendingRide(accountId, ride::writeRecording(recording));
    {
        std::lock_guard lock(m_mutex);
        if (!id) {
            --m_held;
            m_log("replay: " + login + " road " + std::to_string(recording.road) + " not queued: " + id.reason());
            return Taken::NotStored;
        }
        m_queue.push_back({*id, accountId, std::move(login), std::move(recording)});
    }
    m_wake.notify_one();
    return Taken::Queued;
}

void RideVerifier::forget(const Job& job) {
    if (const auto removed = m_store.removePendingRide(job.pendingId); !removed)
        m_log("replay: " + job.login + " ride stays pending: " + removed.reason());
    std::lock_guard lock(m_mutex);
    --m_held;
}

void RideVerifier::work() {
    while (!m_stop) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        const fs::path folder = m_options.folder / std::to_string(++m_runs);
        if (replay(job, folder)) forget(job);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

bool RideVerifier::replay(const Job& job, const fs::path& folder) {
    const ride::RideRecording& r = job.recording;
    const std::string ride = job.login + " road " + std::to_string(r.road) + " score " + std::to_string(r.score);
    const auto unverified = [&](const std::string& why) {
        m_log("replay: " + ride + " not verified: " + why);
        return true;
    };
    // No verdict: a fixed replayer or a store back up may still give one at the next start.
    const auto kept = [&](const std::string& why) {
        m_log("replay: " + ride + " not verified: " + why + "; kept for the next start");
        return false;
    };
    // Read as the replay starts; the game sends a ride only once its record after the ride is up.
    if (const auto backed = checkUpgrades(m_store.params(job.accountId), r); !backed) return unverified(backed.reason());
    std::error_code ec;
    fs::create_directories(folder / "data", ec);
    // The recording goes as the server read it: nothing of the upload's text reaches the game.
    const fs::path recording = folder / "ride.json", script = folder / "replay.json";
    if (ec || !vv::writeFileAtomic(recording, ride::writeRecording(r)) ||
        !vv::writeFileAtomic(script, "[{\"replay\": \"" + recording.string() + "\"}]\n"))
        return kept("the replayer is broken: cannot write into " + folder.string());
    const std::vector<std::string> args = {m_options.game, "--headless", "--level", std::to_string(r.road), "--size",
                                           std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight),
                                           "--data-dir", (folder / "data").string(), "--config", (folder / "none.conf").string(),
                                           "--log", (folder / "replay.log").string(), "--script", script.string()};
    const server::GameRun game = server::runGame(args, folder / "out.txt", m_options.limitSeconds, m_stop);
    if (game.end == server::GameRun::End::Stopped) return kept("the server stopped");
    // The replay step fails (exit 1) only for a recording the game will not take.
    if (game.exited(1))
        return unverified("the game refused the recording" + refusalOf(vv::readFileText(folder / "out.txt", kMaxLogBytes).valueOr("")));
    // A crash or a hang may be the ride's own doing: if kept, a few such rides would hold the
    // queue's places through every restart.
    if (game.end == server::GameRun::End::Signalled || game.end == server::GameRun::End::PastLimit)
        return unverified("the replay " + game.describe(m_options.limitSeconds));
    if (!game.exited(0)) return kept("the replayer is broken: " + game.describe(m_options.limitSeconds));
    const long long score = replayedScore(vv::readFileText(folder / "replay.log", kMaxLogBytes).valueOr(""), r.road);
    if (score < 0) return unverified("the replay did not win");
    if (score != r.score) return unverified("the replay scored " + std::to_string(score));
    if (const auto stored = m_store.addVerifiedRide(job.accountId, r.road, r.score); !stored)
        return kept("the store refused it: " + stored.reason());
    m_log("replay: " + ride + " verified");
    return true;
}

} // namespace velvane::rating
