#pragma once
// Day stamps: four characters, two-digit day of month then two-digit month of the local date
// ("0703" for 7 March), no year, for once-a-day rules.
#include "platform/core/DateTime.h"

#include <string>

namespace velvane::common {

std::string dayStamp(const vv::DateTime& date);
// The stamp of clock::now().
std::string todayStamp();
// Tomorrow's day with today's month: on 31 January it is "0101".
std::string pushDateStamp(const vv::DateTime& today);

} // namespace velvane::common
