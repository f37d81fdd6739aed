/*
 * Pins down the date and time type: its text forms, its calendar arithmetic, its conversion to and
 * from Unix seconds, and the replaceable source behind clock::now(). Tables of good and bad inputs
 * drive the parsing and arithmetic tests. The last two tests change state shared by the whole
 * process, the TZ variable and the clock source, and undo that before they end so that later tests
 * do not see it.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace vv {
namespace {

TEST(DateTime, DefaultFormRoundTripsAndRejectsGarbage) {
    const DateTime t{2024, 3, 7, 9, 5, 3};
    EXPECT_EQ(formatDefault(t), "03/07/2024 09:05:03");
    EXPECT_EQ(formatShortDate(t), "03/07/2024");
    EXPECT_EQ(format(t, "dd.MM.yyyy HH-mm-ss x"), "07.03.2024 09-05-03 x");
    EXPECT_EQ(parseDefault("03/07/2024 09:05:03"), t);
    EXPECT_EQ(parseDefault("02/29/2024 23:59:59"), (DateTime{2024, 2, 29, 23, 59, 59}));

    // The form takes two-digit fields, exact separators and nothing after the seconds. The date
    // must also exist: 2023 has no 29 February, and year 0 and hour 24 are refused.
    for (const char* bad : {"", "garbage", "3/7/2024 09:05:03", "03/07/2024 09:05:03 ", "03-07-2024 09:05:03",
                            "13/01/2024 00:00:00", "02/29/2023 00:00:00", "04/31/2024 00:00:00", "03/07/2024 24:00:00",
                            "03/07/2024 23:60:00", "00/10/2024 00:00:00", "03/07/0000 00:00:00", "+3/07/2024 09:05:03"})
        EXPECT_EQ(parseDefault(bad), std::nullopt) << bad;
}

TEST(DateTime, IsoFormOfTheClockFlag) {
    EXPECT_EQ(parseIso("2024-01-31T23:59:30"), (DateTime{2024, 1, 31, 23, 59, 30}));
    for (const char* bad : {"2024-01-31 23:59:30", "2024-1-31T23:59:30", "2024-02-30T00:00:00", "2024-01-31T23:59"})
        EXPECT_EQ(parseIso(bad), std::nullopt) << bad;
}

TEST(DateTime, ArithmeticCrossesMonthsYearsAndLeapDays) {
    struct Case {
        DateTime from;
        double seconds;
        DateTime to;
    };
    // Fractions round down rather than towards zero: half a second before midnight reads 23:59:59,
    // and 59.9 seconds reads 59.
    const Case cases[] = {
        {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
        {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
        {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
        {{2024, 3, 1, 0, 0, 0}, -0.5, {2024, 2, 29, 23, 59, 59}},
        {{2024, 3, 1, 0, 0, 0}, 59.9, {2024, 3, 1, 0, 0, 59}},
        {{2000, 1, 1, 0, 0, 0}, 366.0 * 86400, {2001, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.addSeconds(c.seconds), c.to) << formatDefault(c.from) << " + " << c.seconds;
    EXPECT_EQ((DateTime{2024, 1, 31}).addDays(1), (DateTime{2024, 2, 1}));
    EXPECT_EQ((DateTime{2024, 1, 1}).addDays(-1), (DateTime{2023, 12, 31}));
    EXPECT_LT((DateTime{2024, 1, 31, 23, 59, 59}), (DateTime{2024, 2, 1, 0, 0, 0}));
    EXPECT_GT((DateTime{2025, 1, 1}), (DateTime{2024, 12, 31, 23, 59, 59}));
}

TEST(DateTime, UnixConversionUsesTheLocalZone) {
    const char* old = std::getenv("TZ");
    // setenv may invalidate the pointer getenv returned, so the text is copied first; afterwards
    // old just tells whether TZ was set.
    const std::string saved = old ? old : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ((DateTime{1970, 1, 2, 0, 0, 0}).toUnixLocal(), 86400);
    EXPECT_EQ(DateTime::fromUnixLocal(1709802303), (DateTime{2024, 3, 7, 9, 5, 3}));
    ::setenv("TZ", "Europe/Moscow", 1);
    ::tzset();
    EXPECT_EQ(DateTime::fromUnixLocal(1709802303), (DateTime{2024, 3, 7, 12, 5, 3}));
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST(Clock, FollowsTheSetSourceUntilReset) {
    double elapsed = 0;
    const DateTime start{2001, 1, 31, 23, 59, 0};
    // The source holds elapsed by reference, so reset() must run before this test returns.
    clock::setSource(start, [&elapsed] { return elapsed; });
    EXPECT_EQ(clock::now(), start);
    elapsed = 61.5;
    // 23:59:00 plus 61.5 s is 00:00:01.5 on the next day, and the half second is dropped.
    EXPECT_EQ(clock::now(), (DateTime{2001, 2, 1, 0, 0, 1}));
    clock::reset();
    EXPECT_TRUE(clock::now().isValid());
    // 7300 days after the start is 26 January 2021, a date the real clock has passed.
    EXPECT_GT(clock::now(), start.addDays(365 * 20));
}

} // namespace
} // namespace vv
