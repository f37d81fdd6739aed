/*
 * Checks the command line parser in both directions: arguments to options, and options back to
 * arguments. parseCommandLine hands back an error text beside the options, and an empty text means
 * success, so the first two tests stop at a failed parse before comparing options. The last test
 * looks only at the error, for arguments that must be refused.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace velvane::app {


TEST(CommandLine, ReadsEveryFlagOfTheContract) {
    const auto r = parseCommandLine({"--headless", "--script", "s.json", "--data-dir", "D", "--cache-dir", "C",
                                     "--config", "c.conf", "--clock", "2026-03-07T10:00:00", "--seed", "42", "--scene",
                                     "Levels", "--size", "800x600", "--log", "l.txt", "--level", "3",
                                     "--initial-profile", "--weather", "storm", "--gizmos", "--network", "off"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.weather, "storm");
    EXPECT_EQ(o.network, "off");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.json");
    EXPECT_EQ(o.dataDir, "D");
    EXPECT_EQ(o.cacheDir, "C");
    EXPECT_EQ(o.config, "c.conf");
    EXPECT_EQ(o.clock, "2026-03-07T10:00:00");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.scene, "Levels");
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.logFile, "l.txt");
    EXPECT_EQ(o.level, 3);
    EXPECT_TRUE(o.initialProfile);
    EXPECT_TRUE(o.gizmos);
    // The level is optional: without the flag it stays empty, which differs from any number, and 0
    // is refused as a level further down.
    EXPECT_FALSE(parseCommandLine({}).options.level) << "no level chosen: the ride finds its own";
}

TEST(CommandLine, SpelledOptionsReadBackTheSame) {
    const auto r = parseCommandLine({"--headless", "--script", "s.json", "--data-dir", "D", "--cache-dir", "C",
                                     "--config", "c.conf", "--clock", "2026-03-07T10:00:00", "--seed", "42", "--scene",
                                     "Levels", "--size", "800x600", "--log", "l.txt", "--level", "3",
                                     "--initial-profile", "--help", "--weather", "snow", "--gizmos", "--network", "on"});
    ASSERT_EQ(r.error, "");
    // The full circle is arguments, options, arguments, options. The two option sets are compared,
    // not the spellings, so commandLineArgs is free to order its flags differently. An option it
    // left out would come back as its default and break the equality.
    const auto again = parseCommandLine(commandLineArgs(r.options));
    ASSERT_EQ(again.error, "");
    EXPECT_TRUE(again.options == r.options);
    EXPECT_TRUE(parseCommandLine(commandLineArgs({})).options == CommandLine{});
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    // Besides unknown flags and missing values, these cover numbers that must be used up whole
    // (3.5, 800x600x2), values too large for their type, a day the calendar lacks (30 February),
    // and words that must match in case (Storm, OFF).
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"}, {"--script"}, {"--size", "800"}, {"--size", "0x0"}, {"--seed", "-1"},
        {"--clock", "2026-02-30T10:00:00"}, {"--clock", "tomorrow"},
        {"--level", "0"}, {"--level", "two"}, {"--level"},
        {"--seed", "99999999999999999999999"}, {"--level", "3.5"}, {"--size", "800x600x2"}, {"--size", "x"},
        {"--size", "-800x600"}, {"--clock", "2026-03-07T10:00:00Z"}, {"--clock", ""}, {""}, {"-"},
        {std::string(1 << 20, 'a')}, {"--level", std::string(4096, '9')},
        {"--weather", "fog"}, {"--weather", "Storm"}, {"--weather", ""}, {"--weather"},
        {"--network", "wifi"}, {"--network", "OFF"}, {"--network"}};
    for (const auto& args : bad) EXPECT_NE(parseCommandLine(args).error, "") << args[0];
}

} // namespace velvane::app
