#pragma once
// A ghost: the poses of the cart and its rider at every physics step of one ride, with the
// step's length (slow motion shortens it), and its coding as compact bytes. Positions are
// kept to the millimetre and rotations to 1/32767 of a quaternion component; each value is
// stored as its change from the step before, zig-zag varint coded, with runs of unchanged
// values folded, so a standing or steadily rolling cart costs a few bytes a step. A file
// begins "VVGH" and a version byte and ends with a 32-bit FNV-1a sum of what precedes it.
// Decoding checks everything and refuses what it cannot trust; pure functions, any thread.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace velvane::ride::ghost {

struct Pose {
    vv::Vector3 position;
    vv::Quaternion rotation;
};

struct Frame {
    float stepSeconds = 0; // scaled physics seconds this step covered
    Pose cart, rider;
};

struct Track {
    std::vector<Frame> frames;
    // Scaled seconds from the ride's start to its finish: the sum of the steps.
    double seconds() const;
};

inline constexpr std::size_t kMaxFrames = 180000; // an hour at 50 steps a second
inline constexpr float kMetresPerUnit = 0.001f;
inline constexpr float kRotationUnits = 32767.0f;
inline constexpr float kMicroseconds = 1e6f;

// The track as it reads back: every value rounded as the coding keeps it.
Track quantised(const Track& track);

std::string encode(const Track& track);
vv::Result<Track> decode(std::string_view bytes);

} // namespace velvane::ride::ghost
