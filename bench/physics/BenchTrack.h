#pragma once
// The benchmark track shared by the physics and ride benchmarks: one four-wheeled cart over a
// 200-module static track in the x-y plane, the same world stepped by bare Bullet, and a
// reporter that prints each benchmark's cost per physics step and a chosen one's ratio to the
// others (the best of the repetitions, the least disturbed by other work on the machine).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace benchtrack {

inline constexpr int kModules = 200;
inline constexpr float kModuleLength = 4.0f;
inline constexpr float kStep = 0.02f;
inline constexpr int kStepsPerRide = 400; // 8 s of driving, then the cart goes back to the start
inline constexpr float kMass = 200;
inline constexpr float kMotorTorque = 30;
inline constexpr float kWheelRadius = 0.3f;
inline constexpr float kTravel = 0.2f;
inline constexpr vv::Vector3 kStart{3, 0.7f, 0};
inline constexpr vv::Vector3 kWheelPositions[4] = {
    {-0.6f, -0.1f, 0.7f}, {0.6f, -0.1f, 0.7f}, {-0.6f, -0.1f, -0.7f}, {0.6f, -0.1f, -0.7f}};

struct Module {
    vv::Vector3 center;
    float degrees;
};

std::vector<Module> track();

// The cart on the track in bare Bullet with its raycast vehicle; sets the "steps" counter.
void bareCartOnTrack(benchmark::State& state, bool refreshStaticBoxes);

class StepRatioReporter : public benchmark::ConsoleReporter {
public:
    explicit StepRatioReporter(std::string ours) : m_ours(std::move(ours)) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::string m_ours;
    std::map<std::string, double> m_perStep;
};

// A benchmark executable's main: runs the benchmarks the command line selects and reports
// them with a StepRatioReporter for ours.
int runWithStepRatios(int argc, char** argv, const std::string& ours);

} // namespace benchtrack
