/*
 * Builds the profile's points by stepping from the last one, so each call continues where the
 * previous one stopped and the order of calls is the shape of the road. Distance accumulates
 * across runs, while a gap sets the pitch afresh.
 */
#include "content/track/RoadProfile.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace velvane::content::track {
namespace {
// Short steps keep curved roads smooth under the wheels and give the stripes their rhythm.
constexpr float kMaxStepMetres = 1.0f;
constexpr float kMaxStepDegrees = 2.5f;
} // namespace

vv::Vector2 profileTangent(float pitchDegrees) {
    const float a = pitchDegrees * vv::mathf::kDeg2Rad;
    return {-std::cos(a), std::sin(a)};
}

vv::Vector2 profileNormal(float pitchDegrees) {
    const float a = pitchDegrees * vv::mathf::kDeg2Rad;
    return {std::sin(a), std::cos(a)};
}

// One point at the origin, level, keeps the last run from ever being empty; every method relies on
// that when it reads back().back().
RoadProfile::RoadProfile() { m_runs.push_back({ProfilePoint{}}); }

void RoadProfile::add(vv::Vector2 position, float pitch, float step) {
    const ProfilePoint& last = m_runs.back().back();
    m_runs.back().push_back({position, pitch, last.distance + step});
}

RoadProfile& RoadProfile::straight(float length) {
    // A length of 2.5 gives three steps of about 0.83 m; a length of 0 still adds one point, on
    // top of the last.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kMaxStepMetres)));
    // A copy, not a reference, since add grows the vector and may move its points.
    const ProfilePoint start = m_runs.back().back();
    const vv::Vector2 t = profileTangent(start.pitchDegrees);
    for (int i = 1; i <= steps; ++i)
        add(start.position + t * (length * static_cast<float>(i) / steps), start.pitchDegrees, length / steps);
    return *this;
}

RoadProfile& RoadProfile::arc(float turnDegrees, float radius) {
    const ProfilePoint start = m_runs.back().back();
    const float arcLength = std::fabs(turnDegrees) * vv::mathf::kDeg2Rad * radius;
    // The stricter limit wins: 90 degrees at radius 10 takes 36 steps by angle against 16 by
    // length, but at radius 40 the length asks for 63.
    const int steps = std::max({1, static_cast<int>(std::ceil(std::fabs(turnDegrees) / kMaxStepDegrees)),
                                static_cast<int>(std::ceil(arcLength / kMaxStepMetres))});
    // The centre lies on the normal side for an upward bend, below the road for a crest.
    const float side = turnDegrees >= 0 ? 1.0f : -1.0f;
    // From a level start at the origin, +90 degrees at radius 10 puts the centre at (0, 10) and
    // the end at (-10, 10).
    const vv::Vector2 centre = start.position + profileNormal(start.pitchDegrees) * (radius * side);
    for (int i = 1; i <= steps; ++i) {
        const float pitch = start.pitchDegrees + turnDegrees * static_cast<float>(i) / steps;
        add(centre - profileNormal(pitch) * (radius * side), pitch, arcLength / steps);
    }
    return *this;
}

RoadProfile& RoadProfile::gap(float dx, float dy, float pitchDegrees) {
    const ProfilePoint last = m_runs.back().back();
    const vv::Vector2 start = last.position + vv::Vector2{-dx, dy};
    // The straight line across counts as distance: dx 3 and dy -4 add 5 m.
    m_runs.push_back({ProfilePoint{start, pitchDegrees, last.distance + (start - last.position).length()}});
    return *this;
}

} // namespace velvane::content::track
