#pragma once
// Verified scores: a road's score counts as verified once the game, run headless on the
// player's recorded touches, reaches it. enqueue() takes a ride recording (already read) for an
// account; worker threads take the oldest, check its upgrade levels against the account's
// progress record (server/rating/UpgradeClaims.h) and run it, each in a fresh folder under
// options.folder, with an argument list (no shell) and a wall-clock limit:
//   GAME --headless --level N --size WxH --data-dir D/data --config D/none.conf
//        --log D/replay.log --script D/replay.json        ([{"replay": "D/ride.json"}])
// The replay's line "replay: won road N, score S" with the recording's road and score stores
// the score as the account's verified score of the road (RatingStore::addVerifiedRide); any
// other outcome stores nothing. Each ride ends in one line through log:
//   replay: LOGIN road N score S verified
//   replay: LOGIN road N score S not verified: the replay scored X | the replay did not win |
//                                              the game refused the recording: recorded by
//                                              version X, this game is Y (the game's reason) |
//                                              the ride claims Power 3, the progress record holds 1 |
//                                              the replay was ended by signal 11 | the replay ran
//                                              past its limit of 120 s
//   replay: LOGIN road N score S not verified: the replayer is broken: exited with 3 | … ; kept for the next start
// A ride is written to the store's pending rides before enqueue() says it is queued, and leaves
// them with its verdict (verified or not). A replay that reached none (the replayer could not
// start, or ended with a code other than the game's 0 and 1; the server stopping; the store
// failing) keeps the ride pending and its place among the kMaxQueued: start() queues every
// pending ride again, so a replayer fixed by a restart still judges them, and a broken one fills
// the queue and refuses rides (the players' games keep them) rather than lose them.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Result.h"
#include "ride/replay/RideRecording.h"
#include "server/rating/RatingStore.h"

namespace velvane::rating {

struct ReplayOptions {
    std::string game;          // the velvane binary
    int workers = 1;           // 0: rides are refused (ER_NO_REPLAY)
    double limitSeconds = 120; // wall clock for one replay
    std::filesystem::path folder;
};

class RideVerifier {
public:
    static constexpr size_t kMaxQueued = 64;

    RideVerifier(RatingStore& store, ReplayOptions options, std::function<void(const std::string&)> log);
    ~RideVerifier(); // stops the workers, killing the replays under way
    RideVerifier(const RideVerifier&) = delete;
    RideVerifier& operator=(const RideVerifier&) = delete;

    vv::Result<void> start();
    bool replays() const { return m_options.workers > 0; }
    enum class Taken { Queued, Full, NotStored };
    // Full while kMaxQueued rides are held (queued, or kept after a replay without a verdict).
    Taken enqueue(long long accountId, std::string login, ride::RideRecording recording);

private:
    struct Job {
        long long pendingId;
        long long accountId;
        std::string login;
        ride::RideRecording recording;
    };
    void work();
    // Whether the replay reached a verdict.
    bool replay(const Job& job, const std::filesystem::path& folder);
    void queuePending();
    void forget(const Job& job);

    RatingStore& m_store;
    ReplayOptions m_options;
    std::function<void(const std::string&)> m_log;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    size_t m_held = 0; // pending rides of this server, queued or not
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_runs{0};
};

} // namespace velvane::rating
