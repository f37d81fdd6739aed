#include "server/rating/RideVerifier.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/core/FileText.h"
#include "server/common/GameRun.h"
#include "server/rating/UpgradeClaims.h"

namespace velvane::rating {
namespace fs = std::filesystem;
namespace {

constexpr std::uintmax_t kMaxLogBytes = 1 << 20;

bool writeText(const fs::path& file, const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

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
    // Stop signals are for the thread that serves (RatingHttp.h): workers start with them blocked.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    for (int i = 0; i < m_options.workers; ++i) m_threads.emplace_back([this] { work(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return {};
}

bool RideVerifier::enqueue(long long accountId, std::string login, ride::RideRecording recording) {
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.size() >= kMaxQueued) return false;
        m_queue.push_back({accountId, std::move(login), std::move(recording)});
    }
    m_wake.notify_one();
    return true;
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
        replay(job, folder);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

void RideVerifier::replay(const Job& job, const fs::path& folder) {
    const ride::RideRecording& r = job.recording;
    const std::string ride = job.login + " road " + std::to_string(r.road) + " score " + std::to_string(r.score);
    const auto unverified = [&](const std::string& why) { m_log("replay: " + ride + " not verified: " + why); };
    // Read as the replay starts; the game sends a ride only once its record after the ride is up.
    if (const auto backed = checkUpgrades(m_store.params(job.accountId), r); !backed) return unverified(backed.reason());
    std::error_code ec;
    fs::create_directories(folder / "data", ec);
    // The recording goes as the server read it: nothing of the upload's text reaches the game.
    const fs::path recording = folder / "ride.json", script = folder / "replay.json";
    if (ec || !writeText(recording, ride::writeRecording(r)) ||
        !writeText(script, "[{\"replay\": \"" + recording.string() + "\"}]\n"))
        return unverified("the replayer is broken: cannot write into " + folder.string());
    const std::vector<std::string> args = {m_options.game, "--headless", "--level", std::to_string(r.road), "--size",
                                           std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight),
                                           "--data-dir", (folder / "data").string(), "--config", (folder / "none.conf").string(),
                                           "--log", (folder / "replay.log").string(), "--script", script.string()};
    const server::GameRun game = server::runGame(args, folder / "out.txt", m_options.limitSeconds, m_stop);
    if (game.end == server::GameRun::End::Stopped) return unverified("the server stopped");
    // The replay step fails (exit 1) only for a recording the game will not take.
    if (game.exited(1))
        return unverified("the game refused the recording" + refusalOf(vv::readFileText(folder / "out.txt", kMaxLogBytes).valueOr("")));
    if (!game.exited(0)) return unverified("the replayer is broken: " + game.describe(m_options.limitSeconds));
    const long long score = replayedScore(vv::readFileText(folder / "replay.log", kMaxLogBytes).valueOr(""), r.road);
    if (score < 0) return unverified("the replay did not win");
    if (score != r.score) return unverified("the replay scored " + std::to_string(score));
    if (const auto stored = m_store.addVerifiedRide(job.accountId, r.road, r.score); !stored)
        return unverified("the store refused it: " + stored.reason());
    m_log("replay: " + ride + " verified");
}

} // namespace velvane::rating
