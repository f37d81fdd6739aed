/*
 * Converts calendar times to a count of seconds from 1970-01-01 and back, so that adding and
 * comparing times is integer arithmetic without a time zone. toSerial and fromSerial carry that
 * arithmetic, while the two Unix conversions go through the system's local zone. The clock reads
 * the system time unless setSource has stored a start and an elapsed function in the shared
 * source; reset drops them again. Formatting and parsing work on the fields directly.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace vv {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years start in March here, which puts the leap day last. January and February count to the
    // year before: 2024-02-29 belongs to 2023.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down: year -1
    // falls in era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. For 1 April the month index is 1, and (153 + 2) /
    // 5 gives 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. For that date era
    // is 4 and doe 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, DateTime& out) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, this gives
    // 145999 / 365 = 399; plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month index runs from 0 for March to 11 for February. Day 31 gives 157 / 153 = 1, which
    // is April, and the next line makes it day 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: January and February belong to the following calendar year.
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
}

std::int64_t toSerial(const DateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * SecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

DateTime fromSerial(std::int64_t serial) {
    std::int64_t days = serial / SecondsPerDay;
    std::int64_t rest = serial % SecondsPerDay;
    // Times before 1970 leave a negative remainder. Serial -1 becomes day -1 with 86399 seconds,
    // which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    DateTime t;
    civilFromDays(days, t);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime fromTm(const std::tm& tm) {
    // tm counts years from 1900 and months from 0. A leap second of 60 becomes 59, the highest
    // that isValid accepts.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59)};
}

struct ClockSource {
    bool set = false;
    DateTime start;
    std::function<double()> elapsed;
};

ClockSource& source() {
    static ClockSource s;
    return s;
}

// The width is a minimum: 7 at width 2 gives "07", and longer numbers are not cut. A minus sign is
// not counted in it.
void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// Reads `width` decimal digits at `pos`; false on anything else.
bool readNumber(std::string_view text, size_t pos, size_t width, int& out) {
    // The caller must make sure that pos + width lies within the text; parseFixed does so by
    // comparing lengths first.
    out = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

struct Field {
    size_t pos;
    size_t width;
    int DateTime::*member;
};

// Parses a fixed layout: the separators of `layout` at their places, digits in the fields.
std::optional<DateTime> parseFixed(std::string_view text, std::string_view layout, const Field (&fields)[6]) {
    if (text.size() != layout.size()) return std::nullopt;
    DateTime t;
    // A '0' in the layout marks a digit's place, which readNumber checks afterwards; other
    // characters must match exactly.
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] != '0' && text[i] != layout[i]) return std::nullopt;
    for (const Field& f : fields)
        if (!readNumber(text, f.pos, f.width, t.*f.member)) return std::nullopt;
    // Digits in the right places can still name no real date, such as 02/30.
    if (!t.isValid()) return std::nullopt;
    return t;
}

} // namespace

int daysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Returning 0 means that no day is valid in a month out of range.
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return Days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool DateTime::isValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

DateTime DateTime::addSeconds(double seconds) const {
    // Converting an infinity or NaN to an integer is undefined, so such an input leaves the time
    // unchanged.
    if (!std::isfinite(seconds)) return *this;
    // Rounds down, not towards zero: 1.9 adds one second and -0.5 takes one away.
    return fromSerial(toSerial(*this) + static_cast<std::int64_t>(std::floor(seconds)));
}

std::int64_t secondsBetween(const DateTime& from, const DateTime& to) { return toSerial(to) - toSerial(from); }

// SecondsPerDay is 64-bit, so the product is not limited to int's range.
DateTime DateTime::addDays(int days) const { return fromSerial(toSerial(*this) + days * SecondsPerDay); }

std::int64_t DateTime::toUnixLocal() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies to this date.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

DateTime DateTime::fromUnixLocal(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm);
}

namespace clock {

DateTime now() {
    const ClockSource& s = source();
    // A source set without an elapsed function stands still at its start.
    if (s.set) return s.start.addSeconds(s.elapsed ? s.elapsed() : 0.0);
    return DateTime::fromUnixLocal(static_cast<std::int64_t>(std::time(nullptr)));
}

double fraction() {
    const ClockSource& s = source();
    double seconds = 0;
    if (s.set) {
        seconds = s.elapsed ? s.elapsed() : 0.0;
    } else {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        seconds = std::chrono::duration<double>(sinceEpoch).count();
    }
    // Subtracting the floor of a tiny negative number can round to exactly 1.0; the upper bound
    // keeps the result below 1.
    return std::clamp(seconds - std::floor(seconds), 0.0, std::nextafter(1.0, 0.0));
}

void setSource(DateTime start, std::function<double()> elapsedSeconds) {
    source() = {true, start, std::move(elapsedSeconds)};
}

// A fresh ClockSource has set false, which also releases the stored function.
void reset() { source() = {}; }

} // namespace clock

std::string format(const DateTime& t, std::string_view pattern) {
    struct Token {
        std::string_view text;
        int DateTime::*member;
    };
    static constexpr Token Tokens[] = {{"yyyy", &DateTime::year}, {"MM", &DateTime::month}, {"dd", &DateTime::day},
                                       {"HH", &DateTime::hour},   {"mm", &DateTime::minute}, {"ss", &DateTime::second}};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Token& token : Tokens) {
            // Near the end substr returns a shorter piece, which matches no token. Case matters:
            // "MM" is the month, "mm" the minute.
            if (pattern.substr(i, token.text.size()) == token.text) {
                appendNumber(out, t.*token.member, static_cast<int>(token.text.size()));
                i += token.text.size();
                matched = true;
                break;
            }
        }
        // Everything else is copied as it stands, so "dd.MM" on 7 March gives "07.03".
        if (!matched) out += pattern[i++];
    }
    return out;
}

std::string formatShortDate(const DateTime& t) { return format(t, "MM/dd/yyyy"); }
std::string formatDefault(const DateTime& t) { return format(t, "MM/dd/yyyy HH:mm:ss"); }

std::optional<DateTime> parseDefault(std::string_view text) {
    static constexpr Field Fields[6] = {{0, 2, &DateTime::month}, {3, 2, &DateTime::day},     {6, 4, &DateTime::year},
                                        {11, 2, &DateTime::hour}, {14, 2, &DateTime::minute}, {17, 2, &DateTime::second}};
    return parseFixed(text, "00/00/0000 00:00:00", Fields);
}

// The text must have exactly 19 characters, so a trailing zone or a fraction of a second is
// refused.
std::optional<DateTime> parseIso(std::string_view text) {
    static constexpr Field Fields[6] = {{0, 4, &DateTime::year},  {5, 2, &DateTime::month},   {8, 2, &DateTime::day},
                                        {11, 2, &DateTime::hour}, {14, 2, &DateTime::minute}, {17, 2, &DateTime::second}};
    return parseFixed(text, "0000-00-00T00:00:00", Fields);
}

} // namespace vv
