/*
 * Formats dates into stamps; the push stamp formats day and month separately because they come
 * from different dates.
 */
#include "common/DayStamp.h"

namespace velvane::common {

std::string dayStamp(const vv::DateTime& date) { return vv::format(date, "ddMM"); }

std::string todayStamp() { return dayStamp(vv::clock::now()); }

std::string pushDateStamp(const vv::DateTime& today) { return vv::format(today.addDays(1), "dd") + vv::format(today, "MM"); }

} // namespace velvane::common
