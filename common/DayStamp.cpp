#include "common/DayStamp.h"

namespace vv {

std::string dayStamp(const DateTime& date) { return format(date, "ddMM"); }

std::string todayStamp() { return dayStamp(clock::now()); }

std::string pushDateStamp(const DateTime& today) { return format(today.addDays(1), "dd") + format(today, "MM"); }

} // namespace vv
