// K headless rides of road 10 at once, each its own engine (physics, input, the whole ride
// scene, the autopilot's finger; no window) on its own thread, against one such ride alone in
// the same iteration. Printed: rides (K), alone_x_rt and parallel_x_rt (simulated seconds per
// wall second: one ride alone, and the K rides together) and scaling = parallel / (K × alone)
// (goal: at least 0.8), and cpu_ratio: the CPU time a ride takes on its thread when K ride at
// once over the time it takes alone; near 1 when the engines share nothing and the machine
// gives each core its full share. Two trivial tasks run alone and K at once in the same
// iteration, to tell the machine's part: compute_scaling, the scaling of a loop in registers
// (below 1 when other processes take the cores), and memory_cpu_ratio, the cpu_ratio of passes
// over a buffer of its own larger than the last-level cache (above 1 when the memory bandwidth
// does not stretch to K). K runs 2, 4 and 8, up to the cores this process may use (taskset).
// Pin it (taskset -c ...) on a shared machine: scaling is only as good as the cores are free.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "autopilot/InputFinger.h"
#include "autopilot/RideAutopilot.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/Folders.h"
#include "ride/levelSelected.h"

namespace {

constexpr double kRideSeconds = 60;
constexpr int kRoad10 = 9;

struct Ridden {
    double simulated = 0; // seconds
    double cpu = 0;       // seconds of this thread's CPU time
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One ride on the calling thread.
Ridden rideAlone() {
    const double cpuStart = threadCpuSeconds();
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
    velvane::autopilot::InputFinger finger{input};
    velvane::content::registerScenes(engine);
    velvane::ride::levelSelected::carry(engine, kRoad10);
    engine.loadSceneNow("mainScene");
    const auto ridden = velvane::autopilot::ride(engine, finger, kRideSeconds);
    engine.shutdown();
    return {ridden ? ridden->seconds : 0, threadCpuSeconds() - cpuStart};
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The memory-bound task: every word of 64 MB read and written, eight times over. The buffer is
// filled before the clock starts, so the kernel's first touch of its pages is not counted.
double streamCpuSeconds() {
    std::vector<std::uint64_t> words((64u << 20) / sizeof(std::uint64_t), 1);
    const double cpuStart = threadCpuSeconds();
    std::uint64_t sum = 0;
    for (int pass = 0; pass < 8; ++pass)
        for (std::uint64_t& word : words) {
            sum += word;
            word = sum;
        }
    benchmark::DoNotOptimize(sum);
    return threadCpuSeconds() - cpuStart;
}

// The compute-bound task: about 50 ms of a random-number step that stays in registers.
void computeInRegisters() {
    std::uint64_t x = 1;
    for (int i = 0; i < 40'000'000; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull;
    benchmark::DoNotOptimize(x);
}

// The CPU time of task (a function returning its own) on each of k threads at once, summed.
double cpuTogether(int k, double (*task)()) {
    std::vector<double> cpu(static_cast<size_t>(k));
    std::vector<std::thread> threads;
    for (int i = 0; i < k; ++i) threads.emplace_back([&cpu, i, task] { cpu[static_cast<size_t>(i)] = task(); });
    for (std::thread& t : threads) t.join();
    double sum = 0;
    for (double c : cpu) sum += c;
    return sum;
}

// The wall time of k threads at once each running task.
double wallTogether(int k, void (*task)()) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < k; ++i) threads.emplace_back(task);
    for (std::thread& t : threads) t.join();
    return seconds(start);
}

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                       : static_cast<int>(std::thread::hardware_concurrency());
}


void ParallelRides(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (k > usableCores()) {
        state.SkipWithError("more rides than usable cores");
        return;
    }
    vv::log::setEchoToStdout(false);
    // Won rides keep their ghosts: a folder of the benchmark's own, not the player's.
    const auto data = std::filesystem::temp_directory_path() / "velvane-bench-parallel";
    vv::Folders::setPersistentDataPath(data);
    double aloneSimulated = 0, aloneWall = 0, aloneCpu = 0, parallelSimulated = 0, parallelWall = 0, parallelCpu = 0;
    double streamAlone = 0, streamParallel = 0, computeAlone = 0, computeParallel = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const Ridden one = rideAlone();
        aloneWall += seconds(start);
        aloneSimulated += one.simulated;
        aloneCpu += one.cpu;

        std::vector<Ridden> ridden(static_cast<size_t>(k));
        std::vector<std::thread> rides;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < k; ++i) rides.emplace_back([&ridden, i] { ridden[static_cast<size_t>(i)] = rideAlone(); });
        for (std::thread& ride : rides) ride.join();
        const double wall = seconds(start);
        state.SetIterationTime(wall);
        parallelWall += wall;
        for (const Ridden& r : ridden) {
            parallelSimulated += r.simulated;
            parallelCpu += r.cpu;
        }
        state.PauseTiming();
        streamAlone += streamCpuSeconds();
        streamParallel += cpuTogether(k, streamCpuSeconds);
        computeAlone += wallTogether(1, computeInRegisters);
        computeParallel += wallTogether(k, computeInRegisters);
        state.ResumeTiming();
    }
    const double alone = aloneWall > 0 ? aloneSimulated / aloneWall : 0;
    const double parallel = parallelWall > 0 ? parallelSimulated / parallelWall : 0;
    state.counters["rides"] = k;
    state.counters["alone_x_rt"] = alone;
    state.counters["parallel_x_rt"] = parallel;
    state.counters["scaling"] = alone > 0 ? parallel / (k * alone) : 0;
    state.counters["cpu_ratio"] = aloneCpu > 0 ? parallelCpu / (k * aloneCpu) : 0;
    state.counters["compute_scaling"] = computeParallel > 0 ? computeAlone / computeParallel : 0;
    state.counters["memory_cpu_ratio"] = streamAlone > 0 ? streamParallel / (k * streamAlone) : 0;
    vv::Folders::setPersistentDataPath({});
    std::filesystem::remove_all(data);
}
BENCHMARK(ParallelRides)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

} // namespace
