#pragma once
// Proves a pending level finishable before it is listed: each worker thread takes the oldest
// pending level nobody rides yet and runs the game on it, seed 1 to 3, each in a fresh data
// folder under DIR/verify/, with an argument list (no shell) and a wall-clock limit:
//   GAME --headless --seed N --data-dir D --config D/none.conf --log D/ride.log
//        --play-level FILE --script DIR/verify/autopilot.json
// Exit 0 is a win, 1 a loss. Every seed is ridden: the first win lists the level, and after the
// last seed its measure (Difficulty.h) is written, and the first won ride's recording is kept as
// the level's proof (PoolFiles::proof); three losses reject it with the last ride
// line as the reason. Anything else (exit 2, a signal, the limit) is a broken verifier: the
// level stays pending, logged, and is tried again after a minute. Pending levels are read
// from the catalogue, so work left by a stopped server is picked up at the next start.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/levelpool/Catalogue.h"
#include "server/levelpool/Difficulty.h"

namespace velvane::levelpool {

struct VerifyOptions {
    std::string game;
    int workers = 2;
    int seeds = 3;
    double limitSeconds = 300;
    double retrySeconds = 60;
};

class Verifier {
public:
    Verifier(Catalogue& catalogue, const PoolFiles& files, VerifyOptions options, std::function<void(const std::string&)> log);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // Starts the workers (none when options.workers is 0).
    vv::Result<void> start();
    // A new pending level is there.
    void wake();

private:
    enum class Ride { Won, Lost, Broken };
    void work();
    bool take(long long& number);
    Ride ride(long long number, int seed, std::string& line, SeedRide& measured);
    void measure(long long number, const std::vector<SeedRide>& rides);
    // The first won ride's recording (the game's proof.ride) becomes the level's proof.
    void keepProof(long long number, const std::filesystem::path& recording);

    Catalogue& m_catalogue;
    const PoolFiles& m_files;
    VerifyOptions m_options;
    std::function<void(const std::string&)> m_log;
    std::filesystem::path m_script;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::set<long long> m_riding;
    std::unordered_map<long long, double> m_retryAt; // steady seconds
    std::vector<std::thread> m_threads;
    std::atomic<bool> m_stop{false};
};

} // namespace velvane::levelpool
