/*
 * Hands notifications to libnotify on a detached worker thread, so that a slow bus holds up only
 * that thread. send() queues an item, work() shows it and stores an outcome, and poll() collects
 * the outcomes and also judges whether the worker is stuck. Object and worker share the State
 * through a shared_ptr, so the worker can outlive the object.
 */
#include "platform/services/detail/DesktopNotifier.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <libnotify/notify.h>

namespace vv::detail {
namespace {

struct Item {
    std::string title, text, icon, image;
    int urgency;
};

} // namespace

// The mutex guards every field. The one condition variable serves both directions, new work or
// stop for the worker and done for the destructor.
struct DesktopNotifier::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> queue;
    std::vector<Outcome> outcomes;
    bool stop = false;
    bool done = false;
    bool hung = false;
    bool busy = false;
    std::string busyTitle;
    std::chrono::steady_clock::time_point busySince;
};

namespace {

DesktopNotifier::Outcome show(const Item& item) {
    // Connects with the first item; after a failure the next item tries again.
    if (!notify_is_initted() && !notify_init("Velvane"))
        return {false, "notification: the desktop's notification bus cannot be reached; " + item.title + " | " + item.text};
    NotifyNotification* n = notify_notification_new(item.title.c_str(), item.text.c_str(),
                                                    item.icon.empty() ? nullptr : item.icon.c_str());
    if (!item.image.empty()) notify_notification_set_hint_string(n, "image-path", item.image.c_str());
    notify_notification_set_urgency(n, static_cast<NotifyUrgency>(item.urgency));
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    // The message is copied out before the error that owns it is freed.
    std::string why = error && error->message ? error->message : "no answer";
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    if (shown) return {true, "notification: shown on the desktop: " + item.title};
    return {false, "notification: the desktop did not take it (" + why + "); " + item.title + " | " + item.text};
}

void work(std::shared_ptr<DesktopNotifier::State> s) {
    std::unique_lock lock(s->mutex);
    for (;;) {
        s->wake.wait(lock, [&] { return s->stop || !s->queue.empty(); });
        // A stop alone does not end the loop: items already queued are shown first.
        if (s->queue.empty()) break;
        Item item = std::move(s->queue.front());
        s->queue.pop_front();
        s->busy = true;
        s->busyTitle = item.title;
        s->busySince = std::chrono::steady_clock::now();
        // The bus call runs unlocked, or send() and poll() would wait for it.
        lock.unlock();
        DesktopNotifier::Outcome outcome = show(item);
        lock.lock();
        s->busy = false;
        s->outcomes.push_back(std::move(outcome));
    }
    if (notify_is_initted()) notify_uninit();
    s->done = true;
    s->wake.notify_all();
}

} // namespace

DesktopNotifier::DesktopNotifier() : m_state(std::make_shared<State>()) { std::thread(work, m_state).detach(); }

DesktopNotifier::~DesktopNotifier() {
    std::unique_lock lock(m_state->mutex);
    m_state->stop = true;
    m_state->wake.notify_all();
    // A hung bus keeps its worker: it ends with the process, holding only its own state.
    m_state->wake.wait_for(lock, kTimeout, [&] { return m_state->done; });
}

// True means queued, not shown; how it went comes from poll().
bool DesktopNotifier::send(const std::string& title, const std::string& text, const std::string& iconPath,
                           const std::string& imagePath, int urgency) {
    std::lock_guard lock(m_state->mutex);
    if (m_state->hung) return false;
    m_state->queue.push_back({title, text, iconPath, imagePath, urgency});
    m_state->wake.notify_all();
    return true;
}

std::vector<DesktopNotifier::Outcome> DesktopNotifier::poll() {
    std::lock_guard lock(m_state->mutex);
    std::vector<Outcome> out = std::move(m_state->outcomes);
    m_state->outcomes.clear();
    // A hang is noticed only here, so poll() has to be called regularly. The flag is never
    // cleared. The waiting items come back as lines and leave the queue, so a worker that recovers
    // does not show them late; the item it was busy with still reports in a later poll().
    if (m_state->busy && !m_state->hung && std::chrono::steady_clock::now() - m_state->busySince > kTimeout) {
        m_state->hung = true;
        out.push_back({false, "notification: the desktop's notification bus did not answer in 2 s (" +
                                  m_state->busyTitle + "); the next ones are logged instead"});
        for (const Item& item : m_state->queue) out.push_back({false, "notification: " + item.title + " | " + item.text});
        m_state->queue.clear();
    }
    return out;
}

} // namespace vv::detail
