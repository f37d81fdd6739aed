#pragma once
// Internal: turns Bullet's contact manifolds after a step into enter, stay and exit events for
// pairs of colliders and delivers them to the components of both colliders' objects (and of
// their bodies' objects), ordered by the pair of creation ids.
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

class btCollisionDispatcher;

namespace vv {
class Collider;
class Component;
} // namespace vv

namespace vv::backend {

class ContactTracker {
public:
    // Reads the manifolds of the step just taken.
    void gather(btCollisionDispatcher& dispatcher);
    // Compares with the previous step and delivers the callbacks.
    void dispatch();
    // A collider left the world: its pairs end without an exit event.
    void forget(const Collider& collider);
    void clear();

private:
    // As seen by the pair's first collider (lower creation id): the normal points towards it and
    // the impulse is the one it received.
    struct Sample {
        Vector3 point;
        Vector3 normal;
        float separation = 0;
        Vector3 impulse;
    };
    struct Entry {
        uint64_t firstId, secondId;
        Collider* first;
        Collider* second;
        bool trigger;
        Sample sample;
    };
    struct Pair {
        uint64_t firstId, secondId;
        Collider* first;
        Collider* second;
        bool trigger;
        size_t sampleBegin, sampleEnd;
    };
    enum class Phase { Enter, Stay, Exit };
    struct Event {
        const Pair* pair;
        Phase phase;
    };

    void deliver(const Pair& pair, Phase phase, const std::vector<Sample>& samples);

    std::vector<Entry> m_entries;
    std::vector<Pair> m_previous;
    std::vector<Pair> m_current;
    std::vector<Sample> m_samples;
    std::vector<Event> m_events; // kept between steps for its capacity
    std::vector<Ref<Component>> m_receivers; // of the pair being delivered, kept likewise
};

} // namespace vv::backend
