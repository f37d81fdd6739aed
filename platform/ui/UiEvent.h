#pragma once
// The event of a UI control (a button's onClick, a slider's onValueChanged). Two kinds of
// listener:
//   addListener / bind   kept by the control and copied with it when a template is cloned;
//                        Refs captured in the callback are remapped onto the copy, so capture
//                        Refs (or bind a component's method), never raw pointers.
//   subscribe            runtime listeners ending with their Subscription, not copied
//                        (the plain Event of platform/core/Event.h).
// Invoked synchronously: bound listeners first, in order of adding, then subscribers.
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace vv {

template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    void addListener(Callback callback) { m_bound.push_back(std::move(callback)); }
    // Calls target.method(args...) while the target lives; the method may take the arguments
    // by value or by const reference.
    template <class T, class... Params>
        requires(sizeof...(Params) == sizeof...(Args))
    void bind(T& target, void (T::*method)(Params...)) {
        addListener([ref = Ref<T>(target), method](Args... args) {
            if (T* t = ref.get()) (t->*method)(args...);
        });
    }
    // Calls target.method() and drops the event's arguments.
    template <class T>
    void bind(T& target, void (T::*method)())
        requires(sizeof...(Args) > 0)
    {
        addListener([ref = Ref<T>(target), method](Args...) {
            if (T* t = ref.get()) (t->*method)();
        });
    }

    [[nodiscard]] Subscription subscribe(Callback callback) { return m_runtime.subscribe(std::move(callback)); }

    void invoke(Args... args) const {
        const auto bound = m_bound;
        for (const Callback& c : bound) c(args...);
        m_runtime.invoke(args...);
    }
    size_t listenerCount() const { return m_bound.size() + m_runtime.listenerCount(); }

private:
    std::vector<Callback> m_bound;
    Event<Args...> m_runtime;
};

} // namespace vv
