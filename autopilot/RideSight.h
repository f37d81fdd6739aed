#pragma once
// What the ride autopilot sees, as a player would: the road ahead (the height of its static
// ground every metre, so gaps, climbs, kickers and descents show) and the moving hazards (a
// swinging hammer, a trap's wedge) whose rhythm it learns by watching them. World metres and
// seconds of scaled time; the roads run towards −x in the x–y plane.
#include <optional>
#include <vector>

#include "platform/core/Ref.h"

namespace vv {
class Collider;
class Rigidbody;
} // namespace vv

namespace velvane::autopilot {

struct RoadAhead {
    static constexpr int kMetres = 60;
    // Height of the surface d metres ahead of x, or nothing where there is no road (a gap).
    std::optional<float> height[kMetres + 1];
    // Sine of the climb from d to d + 1 metres ahead; 0 where either end has no road.
    float slope[kMetres] = {};

    // Reads the road from x on towards −x, for the given number of metres; traps, props and
    // the cart are bodies and do not count as road.
    static RoadAhead look(float x, float y, int metres = kMetres);
    // A new road: what was read of the last one no longer holds.
    static void forgetRoad();

    // Metres to the first place in [from, to] where the road drops away (a gap, or a cliff
    // more than a metre deep).
    std::optional<int> gap(int from, int to) const;
    // Rise from here to d metres ahead (negative going down); 0 without road.
    float rise(int d) const;
    // How far the road climbs above here within reach, up to the next gap.
    float crest(int to) const;
    // Sine of the road's climb at d metres ahead (0 where it is not known).
    float slopeAt(float d) const { return slope[d <= 0 ? 0 : d >= kMetres - 1 ? kMetres - 1 : static_cast<int>(d)]; }
    // A steep step up in [from, to] (a kicker in front of a rock).
    std::optional<int> kicker(int from, int to) const;
};

// A moving thing that now and then comes into the cart's way: a hammer swinging down to rider
// height, a trap's wedge rising out of the road. Watching it every frame tells when it is in
// the way; a steady rhythm is then foreseen swing after swing, an irregular one only up to
// the shortest pause seen so far (after its first whole episode: as long as that episode).
class Hazard {
public:
    static constexpr float kRiderTop = 1.75f; // metres above the road the rider's head reaches

    explicit Hazard(vv::Rigidbody& body);

    // It comes down from above into the rider (a hammer); the others rise from the road and
    // throw the cart up (a trap), which a ride survives more often than not.
    bool deadly() const { return m_deadly; }
    // Where along x it has been in the way (its reach).
    float zoneMin() const { return m_zoneMin; }
    float zoneMax() const { return m_zoneMax; }
    // A hammer's swing is known after two whole swings, a trap after one whole push.
    bool knowsRhythm() const;

    void observe(double now);
    // Whether it is, or may be, in the way at some moment of [from, to].
    bool inTheWayDuring(double from, double to) const;

private:
    vv::Ref<vv::Rigidbody> m_body;
    std::vector<vv::Ref<vv::Collider>> m_solids; // what of it can hit the rider
    float m_roadY = 0;
    bool m_deadly = false;
    float m_zoneMin = 0, m_zoneMax = 0;
    bool m_watching = false;
    bool m_inTheWay = false;
    bool m_seen = false;
    double m_length = 0; // seconds of its longest episode in the way
    std::vector<double> m_starts;
};

} // namespace velvane::autopilot
