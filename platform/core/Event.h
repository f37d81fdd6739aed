#pragma once
// Events: lists of callbacks invoked synchronously, in order of subscription. A listener keeps
// the Subscription it gets; the subscription ends when it is reset or goes out of scope.
// Listeners may subscribe or unsubscribe during an invocation; changes apply to later ones.
// Copying an event or a subscription (as a cloned component does) yields one with no
// listeners: a copy never listens on behalf of the original.
#include <functional>
#include <memory>
#include <vector>

namespace vv {

class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::move(other.m_cancel)) { other.m_cancel = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            m_cancel = std::move(other.m_cancel);
            other.m_cancel = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) {
        reset();
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (m_cancel) {
            auto cancel = std::move(m_cancel);
            m_cancel = nullptr;
            cancel();
        }
    }
    bool active() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    [[nodiscard]] Subscription subscribe(Callback callback) {
        const int id = m_state->nextId++;
        m_state->listeners.push_back({id, std::make_shared<Callback>(std::move(callback))});
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock()) {
                auto& l = state->listeners;
                for (auto it = l.begin(); it != l.end(); ++it)
                    if (it->id == id) {
                        l.erase(it);
                        break;
                    }
            }
        });
    }

    void invoke(Args... args) const {
        const auto snapshot = m_state->listeners;
        for (const auto& listener : snapshot) {
            if (isSubscribed(listener.id)) (*listener.callback)(args...);
        }
    }

    size_t listenerCount() const { return m_state->listeners.size(); }

private:
    struct Listener {
        int id;
        std::shared_ptr<Callback> callback;
    };
    struct State {
        std::vector<Listener> listeners;
        int nextId = 1;
    };

    bool isSubscribed(int id) const {
        for (const auto& l : m_state->listeners)
            if (l.id == id) return true;
        return false;
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace vv
