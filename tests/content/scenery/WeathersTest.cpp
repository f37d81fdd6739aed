// The backdrop's weathers: every name is a record, and the day's weather is the same for one
// date and snowy only in winter.
#include <gtest/gtest.h>

#include <set>

#include "content/scenery/Backdrop.h"
#include "content/scenery/Weathers.h"

namespace velvane::content::scenery {
namespace {

TEST(Weathers, EveryNameIsARecordAndOnlyThose) {
    for (const std::string& name : weatherNames()) {
        const auto w = weatherNamed(name);
        ASSERT_TRUE(w) << name;
        EXPECT_EQ(w->name, name);
    }
    EXPECT_TRUE(weatherNamed("clear")->effects.empty());
    const auto storm = weatherNamed("storm");
    EXPECT_TRUE(storm->windOn && storm->lightningOn);
    EXPECT_GT(storm->effects.at(0).emissionRate, weatherNamed("rain")->effects.at(0).emissionRate);
    // What falls lands on the backdrop's own colliders alone, never on a scene's track or cart.
    for (const char* wet : {"rain", "snow", "storm"}) {
        const auto w = weatherNamed(wet);
        for (const auto& e : w->effects) {
            EXPECT_TRUE(e.enableParticleCollisions && e.doesParticleSplash) << wet;
            EXPECT_EQ(e.collisionLayers, 1 << kBackdropLayer) << wet;
        }
    }
    EXPECT_FALSE(weatherNamed("fog"));
    EXPECT_FALSE(weatherNamed("Storm"));
}

TEST(Weathers, TheDaysWeatherIsFixedByTheDateAndSnowsOnlyInWinter) {
    std::set<std::string> seen;
    vv::DateTime day{2026, 1, 1, 0, 0, 0};
    for (int i = 0; i < 366 * 2; ++i, day = day.addDays(1)) {
        const std::string w = weatherOfTheDay(day);
        seen.insert(w);
        vv::DateTime evening = day;
        evening.hour = 23;
        evening.minute = 59;
        EXPECT_EQ(weatherOfTheDay(evening), w) << "one weather the whole day";
        const bool winter = day.month == 12 || day.month <= 2;
        EXPECT_TRUE(winter ? (w == "snow" || w == "clear") : w != "snow") << w << " on " << day.month << "/" << day.day;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"clear", "rain", "snow", "storm"}));
    EXPECT_EQ(weatherOfTheDay({2024, 2, 29, 12, 0, 0}), weatherOfTheDay({2024, 2, 29, 0, 0, 1}));
}

TEST(Weathers, TheRunsWeatherWinsOverTheDays) {
    setRunWeather("storm");
    EXPECT_EQ(backdropWeather(), "storm");
    setRunWeather("");
    EXPECT_EQ(backdropWeather(), weatherOfTheDay(vv::clock::now()));
}

} // namespace
} // namespace velvane::content::scenery
