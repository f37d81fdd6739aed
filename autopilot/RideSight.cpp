/*
 * Samples the height of the static road with downward rays, derives slopes, gaps and climbs from
 * the samples, and times moving bodies to tell when they block the cart. RoadAhead::look goes
 * through a per-thread store of heights, filled as places are first asked for and kept until
 * forgetRoad; the other road queries read the arrays it returns. A Hazard takes its road height
 * from look when built, then needs observe called repeatedly with rising times before
 * inTheWayDuring can answer anything but yes.
 */
#include "autopilot/RideSight.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace velvane::autopilot {

namespace {

// The road's static ground does not move during a ride, so each place is read once: heights
// every half metre along x, the nearest of them standing for the places between.
constexpr int kPlacesPerMetre = 2;
constexpr float kGroundStep = 1.0f / kPlacesPerMetre;

// Stored keys form one unbroken run from m_first, so a lookup is a plain index; places bridged
// over while the run grows stay marked unread.
class KnownGround {
public:
    // Nothing when the place has not been read; else its height, or nothing for no road.
    const std::optional<float>* find(long key) const {
        if (m_places.empty() || key < m_first || key >= m_first + static_cast<long>(m_places.size())) return nullptr;
        const Place& place = m_places[static_cast<size_t>(key - m_first)];
        return place.read ? &place.height : nullptr;
    }
    void store(long key, std::optional<float> height) {
        if (m_places.empty()) m_first = key;
        // With keys 10 to 12 held, storing 8 adds two places at the front, m_first becomes 8 and
        // the height goes to index 0.
        for (; key < m_first; --m_first) m_places.emplace_front();
        while (key >= m_first + static_cast<long>(m_places.size())) m_places.emplace_back();
        m_places[static_cast<size_t>(key - m_first)] = {true, height};
    }
    // Both go together, since a kept last look would go on answering with the old road.
    void clear() {
        m_places.clear();
        m_lastLook.reset();
    }
    // The last look, by the place it started from and how far it saw.
    struct Look {
        long from;
        int metres;
        RoadAhead road;
    };
    std::optional<Look>& lastLook() { return m_lastLook; }

private:
    struct Place {
        bool read = false;
        std::optional<float> height;
    };
    std::deque<Place> m_places;
    long m_first = 0;
    std::optional<Look> m_lastLook;
};

KnownGround& knownGround() {
    thread_local KnownGround ground; // of the road this thread rides
    return ground;
}

// A miss is stored too, so a gap is not cast again. The key leaves out y, which just sets the
// ray's span, from 30 above it to 50 below.
std::optional<float> groundAt(long key, float y) {
    KnownGround& ground = knownGround();
    if (const std::optional<float>* known = ground.find(key)) return *known;
    std::optional<float> height;
    const vv::Vector3 from{static_cast<float>(key) * kGroundStep, y + 30, 0};
    for (const vv::RaycastHit& hit :
         vv::Physics::raycastAll(vv::Ray{from, vv::Vector3::down()}, 80, vv::Physics::kAllLayers, false)) {
        if (hit.rigidbody()) continue;
        height = hit.point.y;
        break;
    }
    ground.store(key, height);
    return height;
}

} // namespace

// Empties the store of the calling thread alone.
void RoadAhead::forgetRoad() { knownGround().clear(); }

RoadAhead RoadAhead::look(float x, float y, int metres) {
    // x = -10.3 rounds to key -21, so the place d metres ahead lies at -10.5 - d.
    const long from = std::lround(x / kGroundStep);
    const int seen = std::min(metres, kMetres);
    std::optional<KnownGround::Look>& last = knownGround().lastLook();
    if (last && last->from == from && last->metres == seen) return last->road;
    RoadAhead road;
    // Heights past the metres asked for stay empty, and gap would report the first of them as a
    // drop.
    for (int d = 0; d <= seen; ++d) road.height[d] = groundAt(from - d * kPlacesPerMetre, y);
    for (int d = 0; d < seen; ++d) {
        if (!road.height[d] || !road.height[d + 1]) continue;
        const float rise = *road.height[d + 1] - *road.height[d];
        // The run is one metre, so a rise of 0.75 gives 0.75 / 1.25 = 0.6.
        road.slope[d] = rise / std::sqrt(1 + rise * rise);
    }
    last = KnownGround::Look{from, seen, road};
    return road;
}

// A fall from 5.0 to 3.9 between neighbouring metres counts; one of exactly a metre does not.
std::optional<int> RoadAhead::gap(int from, int to) const {
    for (int d = std::max(from, 1); d <= std::min(to, kMetres); ++d)
        if (!height[d] || (height[d - 1] && *height[d] < *height[d - 1] - 1.0f)) return d;
    return std::nullopt;
}

float RoadAhead::rise(int d) const {
    d = std::clamp(d, 0, kMetres);
    return height[0] && height[d] ? *height[d] - *height[0] : 0.0f;
}

float RoadAhead::crest(int to) const {
    float top = 0;
    for (int d = 1; d <= std::min(to, kMetres) && height[d] && height[0]; ++d)
        top = std::max(top, *height[d] - *height[0]);
    return top;
}

std::optional<int> RoadAhead::kicker(int from, int to) const {
    for (int d = std::max(from, 1); d <= std::min(to, kMetres); ++d)
        if (height[d] && height[d - 1] && *height[d] - *height[d - 1] > 0.25f) return d;
    return std::nullopt;
}

Hazard::Hazard(vv::Rigidbody& body) : m_body(&body) {
    for (vv::Collider* c : body.gameObject().getComponentsInChildren<vv::Collider>())
        if (!c->isTrigger()) m_solids.emplace_back(c);
    const vv::Vector3 at = body.position();
    const RoadAhead below = RoadAhead::look(at.x, at.y, 0);
    // Without road below, the body's own height stands in, which also leaves m_deadly false.
    m_roadY = below.height[0].value_or(at.y);
    m_deadly = at.y > m_roadY + kRiderTop;
    // A provisional reach, replaced by the measured one when it is first seen in the way.
    m_zoneMin = at.x - 2.5f;
    m_zoneMax = at.x + 2.5f;
}

bool Hazard::knowsRhythm() const {
    return !m_starts.empty() && m_length > 0 && (!m_deadly || m_starts.size() >= 3);
}

void Hazard::observe(double now) {
    const vv::Rigidbody* body = m_body.get();
    if (!body) return;
    bool found = false;
    vv::Bounds all;
    for (const vv::Ref<vv::Collider>& solid : m_solids) {
        const vv::Collider* c = solid.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const vv::Bounds b = c->bounds();
        if (found) all.setMinMax(vv::min(all.min(), b.min()), vv::max(all.max(), b.max()));
        else all = b;
        found = true;
    }
    // With the road at 2, the merged bounds must start below 3.75 and end above 2.12, so a wedge
    // lying flush does not count.
    const bool inTheWay = found && all.min().y < m_roadY + kRiderTop && all.max().y > m_roadY + 0.12f;
    if (!m_watching) {
        // An episode already under way when first seen has no known start.
        m_watching = true;
        m_inTheWay = inTheWay;
        return;
    }
    if (inTheWay) {
        if (!m_inTheWay) m_starts.push_back(now);
        m_zoneMin = m_seen ? std::min(m_zoneMin, all.min().x) : all.min().x;
        m_zoneMax = m_seen ? std::max(m_zoneMax, all.max().x) : all.max().x;
        m_seen = true;
    } else if (m_inTheWay && !m_starts.empty()) {
        // The episode ends at the first observation that finds the way clear; keeping the longest
        // makes forecasts lean towards blocked.
        m_length = std::max(m_length, now - m_starts.back());
    }
    m_inTheWay = inTheWay;
}

bool Hazard::inTheWayDuring(double from, double to) const {
    if (!knowsRhythm()) return true;
    constexpr double kMargin = 0.1;
    const size_t n = m_starts.size();
    double shortest = 2 * m_length, longest = 0;
    if (n >= 2) {
        shortest = 1e9;
        // At most the last six intervals count, so an older change of pace drops out: with 8
        // starts, i runs from 2 to 7.
        for (size_t i = n > 6 ? n - 6 : 1; i < n; ++i) {
            shortest = std::min(shortest, m_starts[i] - m_starts[i - 1]);
            longest = std::max(longest, m_starts[i] - m_starts[i - 1]);
        }
    }
    const double last = m_starts.back();
    if (last + m_length + kMargin > from && last - kMargin < to) return true;
    if (to < last + shortest - kMargin) return false;
    // Only a steady rhythm, seen at least twice, is foreseen further.
    if (n < 3 || longest - shortest > 0.15) return true;
    const double interval = (shortest + longest) / 2;
    // With starts at 10, 12 and 14 and a length of 0.5, the next episode is expected from 15.9 to
    // 16.6, margins included: [15, 17] is blocked, [16.7, 17.5] is free.
    for (double start = last + interval; start - kMargin < to; start += interval)
        if (start + m_length + kMargin > from) return true;
    return false;
}

} // namespace velvane::autopilot
