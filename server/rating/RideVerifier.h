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
//                                              the ride claims Power 3, the progress record holds 1
//   replay: LOGIN road N score S not verified: the replayer is broken: exited with 3 | …
// The queue lives in memory only, at most kMaxQueued rides: a stopped server forgets the rides
// it had not replayed (the player's next best ride sends one again).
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
    // False when the queue is full.
    bool enqueue(long long accountId, std::string login, ride::RideRecording recording);

private:
    struct Job {
        long long accountId;
        std::string login;
        ride::RideRecording recording;
    };
    void work();
    void replay(const Job& job, const std::filesystem::path& folder);

    RatingStore& m_store;
    ReplayOptions m_options;
    std::function<void(const std::string&)> m_log;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_runs{0};
};

} // namespace velvane::rating
