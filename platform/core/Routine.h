#pragma once
// Timed routines: C++20 coroutines owned by a component. Write one as a member returning
// Routine and start it with Component::startRoutine; inside it await
//   nextFrame()          resumed after the next frame's update
//   endOfFrame()         resumed at the end of this frame, after drawing
//   nextFixedStep()      resumed after the next physics step
//   seconds(s)           scaled seconds (never at time scale 0)
//   realSeconds(s)       real seconds, unaffected by the time scale
//   until(predicate)     checked after every frame's update (a web request's isDone, say)
//                        written in place, it may capture only what needs no destroying (this,
//                        raw pointers); name a predicate that owns something, then pass it
//   anotherRoutine()     runs it to its end, then continues
// A routine stops when its owner is destroyed or its object deactivated, or on request.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"

namespace vv {

class Component;
struct Time;
struct RoutineEntry;

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until };

class Routine {
public:
    struct FinalAwaiter;
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept;
        void return_void() {}
        void unhandled_exception();
    };
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
        void await_resume() noexcept {}
    };

    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    // Awaiting a routine from inside another runs it as a nested step.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    std::coroutine_handle<promise_type> m_handle;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter nextFixedStep() { return {WaitKind::FixedStep}; }
inline WaitAwaiter seconds(double s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter realSeconds(double s) { return {WaitKind::RealSeconds, s}; }
// GCC 12 destroys a closure written inside a co_await expression twice, so an owning capture
// (a shared pointer, a string) would be released twice; a named predicate is copied safely.
template <typename Predicate>
WaitAwaiter until(Predicate&& predicate) {
    static_assert(std::is_lvalue_reference_v<Predicate> || std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                  "a predicate written inside co_await must not own what it captures: name it first");
    return {WaitKind::Until, 0, std::function<bool()>(std::forward<Predicate>(predicate))};
}

// Lets the starter of a routine stop it or ask whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : m_entry(std::move(entry)) {}
    bool running() const;
    void stop();

private:
    std::weak_ptr<RoutineEntry> m_entry;
};

// Owned by the engine; resumes routines at their phase of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : m_time(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // owner may be null for routines of the engine itself (the scripted player).
    RoutineHandle start(Component* owner, Routine routine);
    void stopOwnedBy(const std::vector<const Component*>& owners);
    void stopAll();

    void resumeAfterUpdate();
    void resumeEndOfFrame();
    void resumeAfterFixedStep();
    size_t runningCount() const;
    // No routine is held, running or finished: nothing to stop.
    bool empty() const { return m_entries.empty(); }

private:
    // The awaiters and handles reach their routine's entry through these.
    friend struct WaitAwaiter;
    friend class RoutineHandle;
    void suspendOn(RoutineEntry& entry, const WaitAwaiter& wait);
    void stop(RoutineEntry& entry);

    void resumePass(bool (*matches)(const RoutineEntry&, const RoutineScheduler&));
    void resume(RoutineEntry& entry);
    bool ownerAlive(const RoutineEntry& entry) const;
    void compact();

    const Time* m_time;
    std::vector<std::shared_ptr<RoutineEntry>> m_entries;
    RoutineEntry* m_running = nullptr;
    unsigned long long m_serial = 0;
    int m_passDepth = 0;
};

} // namespace vv
