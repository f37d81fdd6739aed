/*
 * Runs coroutines in slices, with one entry for each started routine. Starting one takes over its
 * frame and runs it to its first wait; the wait is recorded in the entry, and a later pass for the
 * matching phase resumes it once the condition holds. A nested routine shares the entry of the
 * routine awaiting it, so current points at the innermost coroutine while root holds the
 * outermost, whose destruction ends the chain. Entries without a root are swept from the list once
 * no pass or routine is active.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace vv {

using PromiseHandle = std::coroutine_handle<Routine::promise_type>;

// The scheduler's list shares ownership of this, promises point to it directly and RoutineHandle
// holds it weakly. A null root means the frame is gone and the entry only awaits removal.
struct RoutineEntry {
    RoutineScheduler* scheduler = nullptr;
    Ref<Component> owner;
    // Tells a routine started without an owner from one whose owner has gone; owner reads null in
    // both cases.
    bool owned = false;
    PromiseHandle root;
    PromiseHandle current;
    WaitKind kind = WaitKind::None;
    double target = 0;
    long long frame = 0;
    unsigned long long serial = 0;
    std::function<bool()> predicate;
    bool finished = false;
    bool failed = false;
    bool stopRequested = false;
};

Routine::FinalAwaiter Routine::promise_type::final_suspend() noexcept { return {}; }

// Rethrows to get at the message, then swallows the exception. The failed flag makes the final
// suspend end the whole chain, so a routine awaiting this one is not continued.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine stopped by an error: ") + e.what());
    } catch (...) {
        log::error("routine stopped by an unknown error");
    }
    if (entry) entry->failed = true;
}

// A nested routine that ended normally passes control straight back to its awaiter, within the
// same resume. Otherwise the entry is finished, and the no-op handle returns control to the
// scheduler, which destroys the frame.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(PromiseHandle self) noexcept {
    promise_type& promise = self.promise();
    RoutineEntry* entry = promise.entry;
    if (promise.continuation && entry && !entry->failed) {
        entry->current = PromiseHandle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    if (entry) entry->finished = true;
    return std::noop_coroutine();
}

// The nested routine joins its parent's entry and begins at once, without waiting for a pass.
std::coroutine_handle<> Routine::await_suspend(PromiseHandle parent) noexcept {
    RoutineEntry* entry = parent.promise().entry;
    assert(entry && "a nested routine must be awaited from a started routine");
    m_handle.promise().entry = entry;
    m_handle.promise().continuation = parent;
    entry->current = m_handle;
    return m_handle;
}

void WaitAwaiter::await_suspend(PromiseHandle handle) {
    RoutineEntry* entry = handle.promise().entry;
    assert(entry && "a routine must be started through a scheduler before it waits");
    entry->current = handle;
    entry->scheduler->suspendOn(*entry, *this);
}

// A routine asked to stop while executing already counts as not running, though its frame lives
// until it next suspends.
bool RoutineHandle::running() const {
    auto entry = m_entry.lock();
    return entry && entry->root && !entry->finished && !entry->stopRequested;
}

void RoutineHandle::stop() {
    if (auto entry = m_entry.lock()) entry->scheduler->stop(*entry);
}

RoutineScheduler::~RoutineScheduler() { stopAll(); }

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    auto entry = std::make_shared<RoutineEntry>();
    entry->scheduler = this;
    entry->owner = owner;
    entry->owned = owner != nullptr;
    entry->root = routine.m_handle;
    // Without this the parameter's destructor would destroy the frame the entry now owns.
    routine.m_handle = nullptr;
    entry->root.promise().entry = entry.get();
    entry->current = entry->root;
    m_entries.push_back(entry);
    // The first stretch runs before the caller has its handle, so the routine may already be over
    // on return.
    resume(*entry);
    return RoutineHandle(entry);
}

void RoutineScheduler::suspendOn(RoutineEntry& entry, const WaitAwaiter& wait) {
    entry.kind = wait.kind;
    entry.frame = m_time->frameCount;
    // A wait begun before pass 7 carries 6 and is eligible in it; one begun during pass 7 carries
    // 7 and is skipped until pass 8.
    entry.serial = m_serial;
    entry.predicate = wait.predicate;
    if (wait.kind == WaitKind::Seconds) entry.target = m_time->time + wait.amount;
    if (wait.kind == WaitKind::RealSeconds) entry.target = m_time->realtimeSinceStartup + wait.amount;
}

void RoutineScheduler::stop(RoutineEntry& entry) {
    if (!entry.root) return;
    // A coroutine cannot be destroyed while it executes, so the running one is only flagged and
    // resume destroys it after it suspends.
    if (&entry == m_running) {
        entry.stopRequested = true;
        return;
    }
    PromiseHandle root = entry.root;
    // Cleared before destroy(), because destructors of the routine's locals may call stop again,
    // which then returns early.
    entry.root = nullptr;
    entry.current = nullptr;
    entry.finished = true;
    root.destroy();
    compact();
}

void RoutineScheduler::stopOwnedBy(const std::vector<const Component*>& owners) {
    if (owners.empty() || m_entries.empty()) return;
    // Called for every component destroyed and every hierarchy switched off: the usual answer
    // is "none", found without copying the entries or scanning the owners once per entry.
    std::vector<const Component*> sorted = owners;
    std::sort(sorted.begin(), sorted.end());
    const auto ownedHere = [&sorted](const RoutineEntry& entry) {
        if (!entry.owned || !entry.root) return false;
        const Component* owner = entry.owner.get();
        return !owner || std::binary_search(sorted.begin(), sorted.end(), owner);
    };
    if (std::none_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return ownedHere(*e); })) return;
    // Stopping can compact m_entries, so the loop walks a copy.
    const auto entries = m_entries;
    for (const auto& entry : entries)
        if (ownedHere(*entry)) stop(*entry);
}

void RoutineScheduler::stopAll() {
    const auto entries = m_entries;
    for (const auto& entry : entries) stop(*entry);
    m_entries.clear();
}

bool RoutineScheduler::ownerAlive(const RoutineEntry& entry) const {
    if (!entry.owned) return true;
    const Component* owner = entry.owner.get();
    return owner && !owner->isDestroyed() && owner->gameObject().activeInHierarchy() &&
           !owner->gameObject().isDestroyed();
}

void RoutineScheduler::resume(RoutineEntry& entry) {
    entry.kind = WaitKind::None;
    entry.predicate = nullptr;
    // A routine may start another, whose first stretch runs inside this one's; the outer one must
    // become the running one again.
    RoutineEntry* previous = m_running;
    m_running = &entry;
    entry.current.resume();
    m_running = previous;
    if (entry.finished || entry.failed || entry.stopRequested) {
        entry.finished = true;
        if (entry.root) {
            PromiseHandle root = entry.root;
            entry.root = nullptr;
            entry.current = nullptr;
            root.destroy();
        }
        compact();
    }
}

void RoutineScheduler::resumePass(bool (*matches)(const RoutineEntry&, const RoutineScheduler&)) {
    const unsigned long long passSerial = ++m_serial;
    ++m_passDepth;
    // Routines started during the pass are appended beyond this count and left for a later pass.
    // The second bound in the loop covers a list emptied meanwhile by stopAll.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count && i < m_entries.size(); ++i) {
        // A copy of the pointer, since starting a routine may reallocate the list and stopAll may
        // drop the entry.
        std::shared_ptr<RoutineEntry> entry = m_entries[i];
        if (!entry->root || entry->finished) continue;
        if (!ownerAlive(*entry)) {
            stop(*entry);
            continue;
        }
        // A routine that started waiting during this pass waits for the next one.
        if (entry->serial >= passSerial) continue;
        if (matches(*entry, *this)) resume(*entry);
    }
    --m_passDepth;
    compact();
}

void RoutineScheduler::resumeAfterUpdate() {
    resumePass([](const RoutineEntry& e, const RoutineScheduler& s) {
        // Frame times are sums of fractions like 1/60; a wait of 0.5 s ends on frame 30.
        constexpr double kSlack = 1e-9;
        switch (e.kind) {
        // A wait begun while frameCount is 10 fails 10 < 10 in that frame's pass and ends when the
        // count is 11.
        case WaitKind::NextFrame: return e.frame < s.m_time->frameCount;
        case WaitKind::Seconds: return s.m_time->time + kSlack >= e.target;
        case WaitKind::RealSeconds: return s.m_time->realtimeSinceStartup + kSlack >= e.target;
        case WaitKind::Until: return !e.predicate || e.predicate();
        default: return false;
        }
    });
}

void RoutineScheduler::resumeEndOfFrame() {
    resumePass([](const RoutineEntry& e, const RoutineScheduler&) { return e.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::resumeAfterFixedStep() {
    resumePass([](const RoutineEntry& e, const RoutineScheduler&) { return e.kind == WaitKind::FixedStep; });
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                             [](const auto& e) { return e->root && !e->finished; }));
}

void RoutineScheduler::compact() {
    // Erasing during a pass would shift the indexes it walks by, so removal waits for the
    // outermost pass or routine to end.
    if (m_passDepth > 0 || m_running) return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->root; }),
                    m_entries.end());
}

} // namespace vv
