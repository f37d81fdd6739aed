#pragma once
// A won ride of a built-in road as its touches, frame by frame, with what the ride starts from
// (the shared random state, the engine's clocks, the weather, the screen and the profile values
// the cart and the road read), the simulation version it was recorded with (ride/SimulationVersion.h;
// 0 for one from before versions) and the best score it claims. Written by ride::RideRecorder at the
// win, replayed headless by the game's "replay" step, sent to the rating server, which has it
// replayed before it counts the score. Text is JSON; floats travel as the hex digits of their
// bits, so a replay gets them back exactly. The parser takes text from anywhere: it refuses
// anything past the caps below or out of shape with a reason, never more.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/RecordedRides.h"
#include "platform/core/Result.h"

namespace velvane::ride {

struct RecordedEvent {
    int frame = 0; // from the ride's first frame, 0-based
    int type = 0;  // vv::InputSystem::EventType's order
    double x = 0, y = 0;
    int id = 0;
    bool down = false;
    int source = 0; // vv::PointerSource's order
    double amount = 0;
    std::string text;
};

struct RideRecording {
    static constexpr size_t kMaxBytes = common::kMaxRecordedRideBytes;
    static constexpr size_t kMaxFrames = 100000;
    static constexpr size_t kMaxEvents = 60000;
    // A desktop frame may be long (the one after a slow scene load); physics takes at most
    // vv::Time::maximumDeltaTime of it.
    static constexpr double kMaxFrameSeconds = 60;
    static constexpr size_t kMaxTextBytes = 64;
    static constexpr int kMaxRoad = 100;
    static constexpr int kMaxScore = 10000000;
    static constexpr int kMaxPointer = 9;
    static constexpr int kMaxProfileValue = 100000;
    // vv::Time's members in declaration order, then the physics step's remainder.
    static constexpr size_t kClockValues = 13;

    int version = 0; // kSimulationVersion of the game that recorded it
    int road = 0;    // 1 for the first built-in road; 0 for a shared level (its score is 0)
    int score = 0; // the road's best score after the ride
    int screenWidth = 0, screenHeight = 0;
    std::string weather;
    std::array<uint32_t, 4> random{};
    std::array<double, kClockValues> clock{};
    std::vector<std::pair<std::string, int>> profile; // names from profileKeys(), each once
    std::vector<double> frameSeconds;                  // what each frame ran for
    std::vector<RecordedEvent> events;                 // in the order they were applied

    // The stored values a ride reads beside the road: upgrades, skins, hearts, the tutorial;
    // "[LevelN]shown" of the road itself is added by name.
    static const std::vector<std::string_view>& profileKeys();
    // The profile key of a road's preview flag, "[LevelN]shown" for road N.
    static std::string shownKeyOf(int road);
};

std::string writeRecording(const RideRecording& recording);
vv::Result<RideRecording> readRecording(std::string_view text);

} // namespace velvane::ride
