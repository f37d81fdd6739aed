/*
 * Turns a notification row into eight text fields and back. Both directions rely on the same fixed
 * field order, and decode() gives up at the first field it cannot accept instead of repairing it.
 */
#include "platform/storage/ScheduleRow.h"

#include <charconv>

namespace vv {

const char* ScheduleRow::statusName(Status status) { return status == Status::Delivered ? "delivered" : "scheduled"; }

std::array<std::string, ScheduleRow::kFields> ScheduleRow::encode() const {
    return {std::to_string(id), channel, title, text, smallIcon, largeIcon, formatDefault(fire), statusName(status)};
}

std::optional<ScheduleRow> ScheduleRow::decode(const std::array<std::string, kFields>& f) {
    ScheduleRow row;
    const std::string& id = f[0];
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), row.id);
    // from_chars stops at the first character that is no digit, so the end test refuses "12x". The
    // leading zero test refuses "007", which would be written back as "7".
    if (ec != std::errc() || end != id.data() + id.size() || row.id < 1 || id[0] == '0') return std::nullopt;
    // The limit counts bytes, not characters: 4096 pass, 4097 do not.
    for (size_t i = 1; i <= 5; ++i)
        if (f[i].size() > kMaxText) return std::nullopt;
    if (f[1].empty()) return std::nullopt;
    row.channel = f[1];
    row.title = f[2];
    row.text = f[3];
    row.smallIcon = f[4];
    row.largeIcon = f[5];
    const auto fire = parseDefault(f[6]);
    if (!fire) return std::nullopt;
    row.fire = *fire;
    if (f[7] == "scheduled")
        row.status = Status::Scheduled;
    else if (f[7] == "delivered")
        row.status = Status::Delivered;
    else
        return std::nullopt;
    return row;
}

} // namespace vv
