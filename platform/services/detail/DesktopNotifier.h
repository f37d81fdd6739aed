#pragma once
// Shows notifications on the desktop's notification bus from a worker thread of its own, so
// the caller never waits. What happened comes back through poll() on the caller's thread: a
// line per notification shown or failed, and one when the bus has not answered in kTimeout.
// A bus that hung takes nothing more. Going away it waits up to kTimeout for the worker.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vv::detail {

class DesktopNotifier {
public:
    static constexpr std::chrono::seconds kTimeout{2};

    struct Outcome {
        bool shown;
        std::string line;
    };

    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // False when the bus hung on an earlier one: the caller says it another way.
    // urgency: 0 low, 1 normal, 2 critical. Icon paths may be empty.
    bool send(const std::string& title, const std::string& text, const std::string& iconPath,
              const std::string& imagePath, int urgency);
    std::vector<Outcome> poll();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace vv::detail
