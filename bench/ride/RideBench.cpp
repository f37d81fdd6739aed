// A 60 s ride of road 10 headless — the whole game: scene, cart, HUD, sounds, input through
// the scripted player's finger — against the bare-Bullet cart of the physics benchmark in the
// same run. Printed: each one's cost per physics step and the rides' ratio to it (goal: at
// most 1.3), and how many times faster than real time a ride runs (goal: at least 1000 on one
// core). The game's own cost is RideRoad10Replayed: the finger of an autopilot ride, recorded
// frame by frame, pressed again on a fresh game with no autopilot thinking in between.
// RideRoad10WithAutopilot is the autopilot's ride itself, its looking and planning included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "app/Platform.h"
#include "autopilot/RideAutopilot.h"
#include "bench/physics/BenchTrack.h"
#include "bench/support/HeadlessGame.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "ride/DravoController.h"
#include "ride/SessionManager.h"
#include "ride/levelSelected.h"

namespace {

using velvane::ride::DravoController;
using velvane::ride::SessionManager;
using velvane::ride::levelSelected;

constexpr double kRideSeconds = 60;
constexpr double kFrameSeconds = velvane::autopilot::kFrameSeconds;

// A fresh game on road 10, the ride's scene loaded and not yet started.
class Road10 {
public:
    // Every ride draws the same traps' rhythm (the game's seed 1), so a recorded finger fits
    // the replay.
    Road10() {
        vv::GameObject& carrier = m_engine.persistentScene().createObject("levelSelected");
        carrier.setTag("lvl");
        carrier.addComponent<levelSelected>().level = 9;
        m_engine.loadSceneNow("mainScene");
        m_firstStep = vv::PhysicsWorld::current()->stepCount();
        m_firstTime = m_engine.time().realtimeSinceStartup;
        m_firstFrame = m_engine.time().frameCount;
        m_startX = cartX();
    }
    Road10(const Road10&) = delete;
    Road10& operator=(const Road10&) = delete;

    vv::Engine& engine() { return m_engine; }
    velvane::app::ScriptActions& actions() { return m_game.actions(); }
    long long frame() const { return m_engine.time().frameCount - m_firstFrame; }
    double steps() const { return static_cast<double>(vv::PhysicsWorld::current()->stepCount() - m_firstStep); }
    double simulated() const { return m_engine.time().realtimeSinceStartup - m_firstTime; }
    double metres() const { return m_startX - cartX(); }

private:
    static double cartX() {
        const SessionManager* session = SessionManager::instance.get();
        const DravoController* controller = session ? session->dravoController.get() : nullptr;
        const vv::Rigidbody* body = controller ? controller->rb.get() : nullptr;
        return body ? body->position().x : 0;
    }

    benchgame::HeadlessGame m_game;
    vv::Engine& m_engine = m_game.engine();
    long long m_firstStep = 0;
    double m_firstTime = 0;
    long long m_firstFrame = 0;
    double m_startX = 0;
};

// A finger press or lift and the frame of the ride it came before.
struct Press {
    long long frame;
    bool down;
    vv::Vector2 point;
};

// Passes the finger on to the game and notes each press and lift.
class FingerRecorder : public velvane::autopilot::Finger {
public:
    explicit FingerRecorder(Road10& ride) : m_ride(ride), m_real(ride.actions()) {}
    const std::vector<Press>& presses() const { return m_presses; }

    vv::Vector2 screenSize() const override { return m_real.screenSize(); }
    void pointerDown(vv::Vector2 point) override {
        m_presses.push_back({m_ride.frame(), true, point});
        m_real.pointerDown(point);
    }
    void pointerUp(vv::Vector2 point) override {
        m_presses.push_back({m_ride.frame(), false, point});
        m_real.pointerUp(point);
    }

private:
    Road10& m_ride;
    velvane::autopilot::Finger& m_real;
    std::vector<Press> m_presses;
};

void rideWithAutopilot(Road10& ride, velvane::autopilot::Finger& finger, benchmark::State& state) {
    const auto ridden = velvane::autopilot::ride(ride.engine(), finger, kRideSeconds);
    if (!ridden) state.SkipWithError(ridden.reason().c_str());
}

struct Totals {
    double steps = 0, simulated = 0, seconds = 0, metres = 0;

    // A ride that began at start has ended: its wall time is the iteration's.
    void add(const Road10& ride, std::chrono::steady_clock::time_point start, benchmark::State& state) {
        const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wallSeconds);
        steps += ride.steps();
        simulated += ride.simulated();
        seconds += wallSeconds;
        metres += ride.metres();
    }
    void report(benchmark::State& state) const {
        const double rides = static_cast<double>(state.iterations());
        state.counters["steps"] = steps / rides;
        state.counters["simulated_s"] = simulated / rides;
        state.counters["metres"] = metres / rides;
        state.counters["x_realtime"] = seconds > 0 ? simulated / seconds : 0;
    }
};

// A ride is one iteration, timed by hand around the ride alone.
void asRides(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(3);
}

void RideRoad10Replayed(benchmark::State& state) {
    std::vector<Press> presses;
    long long frames = 0;
    {
        Road10 recorded;
        FingerRecorder recorder(recorded);
        rideWithAutopilot(recorded, recorder, state);
        presses = recorder.presses();
        frames = recorded.frame();
    }
    Totals totals;
    for (auto _ : state) {
        Road10 ride;
        size_t next = 0;
        const auto start = std::chrono::steady_clock::now();
        for (long long f = 0; f < frames; ++f) {
            for (; next < presses.size() && presses[next].frame == f; ++next) {
                if (presses[next].down) ride.actions().pointerDown(presses[next].point);
                else ride.actions().pointerUp(presses[next].point);
            }
            ride.engine().runFrame(kFrameSeconds);
        }
        totals.add(ride, start, state);
    }
    totals.report(state);
}
BENCHMARK(RideRoad10Replayed)->Apply(asRides);

void RideRoad10WithAutopilot(benchmark::State& state) {
    Totals totals;
    for (auto _ : state) {
        Road10 ride;
        const auto start = std::chrono::steady_clock::now();
        rideWithAutopilot(ride, ride.actions(), state);
        totals.add(ride, start, state);
    }
    totals.report(state);
}
BENCHMARK(RideRoad10WithAutopilot)->Apply(asRides);

void BareBulletCartOnTrack(benchmark::State& state) { benchtrack::bareCartOnTrack(state, true); }
BENCHMARK(BareBulletCartOnTrack)->Unit(benchmark::kMicrosecond)->Repetitions(3);

} // namespace

int main(int argc, char** argv) { return benchtrack::runWithStepRatios(argc, argv, "RideRoad10Replayed"); }
