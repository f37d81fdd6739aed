#pragma once
// One stored local notification (LocalNotifications keeps them), as its row holds it: text fields, the fire time in the default
// date-time form ("MM/dd/yyyy HH:mm:ss") and the status "scheduled" or "delivered". decode()
// accepts exactly what encode() writes, so a row read back and written again is the same row.
#include <array>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace vv {

struct ScheduleRow {
    enum class Status { Scheduled, Delivered };
    static constexpr size_t kFields = 8;
    // Titles and texts longer than this are no notification a player could read.
    static constexpr size_t kMaxText = 4096;

    long long id = 0; // from 1
    std::string channel, title, text, smallIcon, largeIcon;
    DateTime fire;
    Status status = Status::Scheduled;

    // id, channel, title, text, small_icon, large_icon, fire, status.
    std::array<std::string, kFields> encode() const;
    static std::optional<ScheduleRow> decode(const std::array<std::string, kFields>& fields);
    static const char* statusName(Status status);

    friend bool operator==(const ScheduleRow&, const ScheduleRow&) = default;
};

} // namespace vv
