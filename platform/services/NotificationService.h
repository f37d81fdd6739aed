#pragma once
// The running local notification service behind LocalNotifications (see there): the app
// makes one after the stored settings, for prefs.db's folder, and adds it to the engine; it
// checks for due notifications at once and then before the frame of each new real second.
#include <filesystem>
#include <memory>

#include "platform/core/EngineSystem.h"

namespace vv {

class NotificationService : public EngineSystem {
public:
    enum class Desktop { Auto, On, Off };

    // An empty database path keeps everything in memory for this run. desktopRun: whether
    // Desktop::Auto should reach the desktop's bus.
    NotificationService(const std::filesystem::path& database, Desktop desktop, bool desktopRun);
    ~NotificationService() override;
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // notifications.desktop: auto, on or off; anything else is auto with a line.
    static Desktop desktopSetting();

    void beforeFrame(Engine& engine) override;
    // Sends what is due now; the frame does it each real second.
    void deliverDue();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace vv
