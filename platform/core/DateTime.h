#pragma once
// Local calendar date and time to the second, the local clock, and the date text forms.
//
// DateTime is a plain local date-time (years 1..9999); its arithmetic is calendar arithmetic,
// without time-zone jumps, so the same inputs always give the same result. toUnixLocal() and
// the system clock go through the machine's time zone.
//
// clock::now() reads the system's local time unless a source is set: setSource(start, elapsed)
// makes now() = start + elapsed() seconds (the app feeds it simulated real time in headless
// runs and the --clock start). Main thread only.
//
// Text forms: formatDefault "MM/dd/yyyy HH:mm:ss" (the platform's default date-time text,
// read back by parseDefault), formatShortDate "MM/dd/yyyy", parseIso "YYYY-MM-DDTHH:MM:SS",
// and format() with the tokens yyyy, MM, dd, HH, mm, ss (any other character is copied).
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vv {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..days of the month
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59

    // Whole seconds are added; a fraction is dropped toward the past.
    DateTime addSeconds(double seconds) const;
    DateTime addDays(int days) const;

    // Seconds since 1970-01-01 00:00 UTC of this local date-time in the machine's time zone.
    std::int64_t toUnixLocal() const;
    static DateTime fromUnixLocal(std::int64_t unixSeconds);

    bool isValid() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

int daysInMonth(int year, int month);
// Calendar seconds from one local date-time to another (negative when to is earlier).
std::int64_t secondsBetween(const DateTime& from, const DateTime& to);

namespace clock {

DateTime now();
// The part of a second that now() drops, in [0, 1): a countdown to a whole-second time shows
// the second it is in, not the next one.
double fraction();
void setSource(DateTime start, std::function<double()> elapsedSeconds);
// Back to the system's local time.
void reset();

} // namespace clock

std::string format(const DateTime& dateTime, std::string_view pattern);
std::string formatShortDate(const DateTime& dateTime);
std::string formatDefault(const DateTime& dateTime);
// Exactly the formatDefault form of a valid date-time, or nothing.
std::optional<DateTime> parseDefault(std::string_view text);
// Exactly "YYYY-MM-DDTHH:MM:SS" of a valid date-time, or nothing.
std::optional<DateTime> parseIso(std::string_view text);

} // namespace vv
