/*
 * Turns a step's contact points into sorted collider pairs and compares them with the pairs of the
 * step before to decide which callbacks to make. gather() fills m_current, whose pairs mark out
 * ranges in the shared m_samples; dispatch() merges it with m_previous, delivers the events and
 * makes it the new m_previous. Call them in that order, once per step: a second dispatch() without
 * a gather() would report every remaining pair as ended. Both lists must stay sorted by id pair,
 * since the merge depends on it.
 */
#include "platform/physics/backend/ContactTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/backend/WorldImpl.h"

namespace vv::backend {

namespace {

// Points a little apart still count as touching, so resting contacts do not flicker.
constexpr float kTouchSlop = 0.01f;

bool sameKey(uint64_t a1, uint64_t a2, uint64_t b1, uint64_t b2) { return a1 == b1 && a2 == b2; }
// Orders by the first id and uses the second to break ties, so (1, 9) comes before (2, 0).
bool lessKey(uint64_t a1, uint64_t a2, uint64_t b1, uint64_t b2) { return a1 < b1 || (a1 == b1 && a2 < b2); }

// Uses the velocity saved before the step, because by now the solver has changed the current one
// and the impact speed would be lost. A collider without a body counts as standing still.
Vector3 bodyVelocity(const Collider& collider) {
    const Rigidbody* rb = collider.attachedRigidbody();
    if (!rb || !stateOf(*rb)) return {};
    return fromBt(stateOf(*rb)->preStepVelocity);
}

// The components of the collider's object and, when the body sits on another object, of that.
void collectReceivers(const Collider& collider, std::vector<Ref<Component>>& out) {
    out.clear();
    const GameObject& object = collider.gameObject();
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) out.emplace_back(c.get());
    const Rigidbody* rb = collider.attachedRigidbody();
    // Skipped when the body is on the collider's own object, whose components would otherwise be
    // called twice.
    if (rb && &rb->gameObject() != &object)
        for (const auto& c : rb->gameObject().components()) out.emplace_back(c.get());
}

} // namespace

void ContactTracker::gather(btCollisionDispatcher& dispatcher) {
    m_entries.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectInfo* a = infoOf(m->getBody0());
        const ObjectInfo* b = infoOf(m->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->trigger || b->trigger;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Triggers need real overlap, while solid contacts may be up to kTouchSlop apart. A
            // gap of 0.005 counts for a solid pair but not for a trigger.
            if (p.getDistance() > (trigger ? 0.0f : kTouchSlop)) continue;
            // Colliders are looked up for each point, so the points of one manifold can end up in
            // different pairs.
            Collider* ca = colliderOf(*a, p.m_index0);
            Collider* cb = colliderOf(*b, p.m_index1);
            if (!ca || !cb || ca == cb) continue;
            // Ordering by creation id gives a pair the same key whichever way round Bullet lists
            // the bodies. If ca has id 7 and cb id 3, cb becomes first and the normal is negated
            // to point towards it.
            const bool aFirst = ca->creationId() < cb->creationId();
            // Bullet's normal points from body 1 towards body 0, and pushes body 0 along it.
            const Vector3 normal = fromBt(p.m_normalWorldOnB);
            const float impulse = p.getAppliedImpulse();
            Entry e;
            e.first = aFirst ? ca : cb;
            e.second = aFirst ? cb : ca;
            e.firstId = e.first->creationId();
            e.secondId = e.second->creationId();
            e.trigger = trigger;
            e.sample.normal = aFirst ? normal : -normal;
            e.sample.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            e.sample.separation = p.getDistance();
            e.sample.impulse = e.sample.normal * impulse;
            m_entries.push_back(e);
        }
    }
    // Brings together points of the same pair from different manifolds; being stable, it keeps
    // their order within the pair.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& x, const Entry& y) {
        return lessKey(x.firstId, x.secondId, y.firstId, y.secondId);
    });
    m_current.clear();
    m_samples.clear();
    for (const Entry& e : m_entries) {
        // A change of key opens a new pair with an empty sample range, which grows with each
        // point. Keys (1,2), (1,2), (1,5) give the ranges [0,2) and [2,3).
        if (m_current.empty() || !sameKey(m_current.back().firstId, m_current.back().secondId, e.firstId, e.secondId))
            m_current.push_back(Pair{e.firstId, e.secondId, e.first, e.second, e.trigger, m_samples.size(), m_samples.size()});
        m_samples.push_back(e.sample);
        m_current.back().sampleEnd = m_samples.size();
    }
}

void ContactTracker::dispatch() {
    m_events.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With (1,2), (1,5) before and (1,5), (2,3) now, the events
    // are Exit, Stay and Enter, in that order. They hold pointers into the lists, so neither list
    // may change size until delivery ends.
    while (i < m_previous.size() || j < m_current.size()) {
        const Pair* prev = i < m_previous.size() ? &m_previous[i] : nullptr;
        const Pair* cur = j < m_current.size() ? &m_current[j] : nullptr;
        if (prev && cur && sameKey(prev->firstId, prev->secondId, cur->firstId, cur->secondId)) {
            m_events.push_back({cur, Phase::Stay});
            ++i;
            ++j;
        } else if (prev && (!cur || lessKey(prev->firstId, prev->secondId, cur->firstId, cur->secondId))) {
            m_events.push_back({prev, Phase::Exit});
            ++i;
        } else {
            m_events.push_back({cur, Phase::Enter});
            ++j;
        }
    }
    // Callbacks may remove colliders: forget() then clears the pair's pointers, never the lists.
    for (const Event& e : m_events) deliver(*e.pair, e.phase, m_samples);
    m_previous.swap(m_current);
    m_current.clear();
}

// Calls the components on both sides of the pair, building the collision afresh from each side's
// point of view.
void ContactTracker::deliver(const Pair& pair, Phase phase, const std::vector<Sample>& samples) {
    std::vector<Ref<Component>>& receivers = m_receivers;
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? pair.first : pair.second;
        Collider* other = side == 0 ? pair.second : pair.first;
        // Tested again for the second side, because callbacks on the first may have destroyed a
        // collider or had it forgotten.
        if (!self || !other || self->isDestroyed() || other->isDestroyed()) return;
        collectReceivers(*self, receivers);
        if (pair.trigger) {
            for (const Ref<Component>& ref : receivers) {
                Component* c = ref.get();
                // A callback earlier in this loop can destroy a component or clear the pair's
                // pointers, so both are checked before each call.
                if (!c || c->isDestroyed() || !pair.first || !pair.second) continue;
                if (phase == Phase::Enter) c->onTriggerEnter(*other);
                else if (phase == Phase::Stay) c->onTriggerStay(*other);
                else c->onTriggerExit(*other);
            }
            continue;
        }
        Collision collision;
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = bodyVelocity(*other) - bodyVelocity(*self);
        const float sign = side == 0 ? 1.0f : -1.0f;
        // An ended pair carries the sample range of an earlier step, which no longer matches
        // m_samples, so an exit has no contacts and zero impulse.
        if (phase != Phase::Exit) {
            for (size_t k = pair.sampleBegin; k < pair.sampleEnd; ++k) {
                const Sample& s = samples[k];
                collision.contacts.push_back(ContactPoint{s.point, s.normal * sign, s.separation, self, other});
                collision.impulse += s.impulse * sign;
            }
        }
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.get();
            if (!c || c->isDestroyed() || !pair.first || !pair.second) continue;
            if (phase == Phase::Enter) c->onCollisionEnter(collision);
            else if (phase == Phase::Stay) c->onCollisionStay(collision);
            else c->onCollisionExit(collision);
        }
    }
}

void ContactTracker::forget(const Collider& collider) {
    // The ids stay in place so that the sort order holds; a pair without pointers is still merged,
    // but deliver() returns at once.
    for (std::vector<Pair>* list : {&m_previous, &m_current})
        for (Pair& p : *list)
            if (p.first == &collider || p.second == &collider) p.first = p.second = nullptr;
}

// No exit events follow, and pairs still touching at the next step are reported as Enter. Not to
// be called from a callback, since the events being delivered point into these lists.
void ContactTracker::clear() {
    m_entries.clear();
    m_previous.clear();
    m_current.clear();
    m_samples.clear();
}

} // namespace vv::backend
