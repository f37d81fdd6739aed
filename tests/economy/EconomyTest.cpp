// The economy as the game builds it, on the real store and the real scenes: the shop's lines
// to their limits, the heart pack, the reset question, the prize wheel's segments, day lock and
// developer mode, the daily hearts, the coins-for-hearts trade and the skins in a ride.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "common/DayStamp.h"
#include "content/Scenes.h"
#include "economy/EveryDayHearts.h"
#include "economy/SpinWheel.h"
#include "economy/skinChange.h"
#include "platform/config/Settings.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ride/SessionManager.h"
#include "tests/support/Press.h"
#include "tests/support/TempStores.h"

namespace velvane::economy {
namespace {

using vv::Prefs;

// Holds what the tests share: a temporary store, an engine with the game's scenes and a clock that
// starts on 1 February 2027. The tests write Prefs first and load a scene afterwards, then press
// buttons by path and read back both the store and the texts.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::registerScenes(engine);
        Prefs::setInt("InfoViewedNew", 1);
        setClock({2027, 2, 1, 9, 0, 0});
    }
    void TearDown() override {
        // The clock's source reads this fixture's engine, so it is taken out before the engine
        // shuts down.
        vv::clock::reset();
        vv::Settings::clear();
        engine.shutdown();
    }

    void setClock(vv::DateTime at) {
        // The clock is tied to engine time from this moment on. It moves only as frames run, so
        // ten seconds of frames also move the date's clock by ten seconds, and a test can cross
        // midnight without waiting.
        const double from = engine.time().realtimeSinceStartup;
        vv::clock::setSource(at, [this, from] { return engine.time().realtimeSinceStartup - from; });
    }
    // Stores today's stamp as if the daily notice had been shown, so that it does not open over
    // the menu. The stamp comes from the clock, so this has to follow any setClock.
    void seeTodaysNotice() { Prefs::setString("EveryDayHearts", common::todayStamp()); }
    void load(const char* scene = "Levels") {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        engine.runFrame(1.0 / 60);
    }
    void runSeconds(double s) { engine.runFrames(static_cast<int>(s * 60), 1.0 / 60); }
    vv::GameObject* find(const std::string& path) const { return engine.find(path); }
    // Counts an object as active when the engine finds it by its path, so a missing object and a
    // hidden one read alike.
    bool active(const std::string& path) const { return find(path) != nullptr; }
    std::string text(const std::string& path) const {
        const vv::GameObject* o = find(path);
        // A missing object gives a readable word, so a failed comparison names the cause and no
        // null is followed.
        return o ? o->getComponent<vv::Text>()->text : "<absent>";
    }
    void press(const std::string& path) { EXPECT_TRUE(vv::test::press(engine, path)); }
    // Marks the notice as seen before loading, then opens the shop and gives it half a second.
    // Coins and levels that the first view should show must be stored before this call.
    void openShop() {
        seeTodaysNotice();
        load();
        press("Canvas/OpenShop");
        runSeconds(0.5);
    }
    // Needs the Levels scene to be loaded already. The reference belongs to that scene, so a later
    // load calls for a new one.
    SpinWheel& openWheel() {
        press("Canvas/OpenWheel");
        runSeconds(0.5);
        return *find("Canvas/WheelPanel/Wheel")->getComponent<SpinWheel>();
    }
    // Spins and waits past the longest spin.
    void spinToTheEnd() {
        press("Canvas/WheelPanel/spin_button");
        runSeconds(10);
    }

    vv::test::TempStores stores;
    vv::LogCapture log;
    vv::Engine engine;
    vv::InputSystem input{engine};
};

const std::string kLines = "Canvas/Shop/Lines/";

TEST_F(EconomyTest, AFreshShopShowsLevelOneEverywhereAndBuysOnlyWhatTheCoinsPay) {
    // Exactly the price of the first Stabilizer step and 50 short of the first Capacity step, so
    // one purchase must succeed and the other fail.
    Prefs::setInt("coins", 200);
    openShop();
    // The level shown is the stored value plus one, so a store without any of these keys shows 1.
    for (const char* label : {"Stabilizer/Stabilizer_txt", "Capacity/Capacity_txt", "Power/Power_txt",
                              "Shirt/Tshirt_skin_txt", "Cart/Dravo_skin_txt"})
        EXPECT_EQ(text(kLines + label), "1") << label;
    EXPECT_EQ(text(kLines + "Stabilizer/Stabilizer_price"), "200");
    EXPECT_EQ(text(kLines + "Capacity/Capacity_price"), "250");
    EXPECT_EQ(text(kLines + "Cart/dravo_price_txt"), "600");
    const auto alpha = [&](const std::string& path) { return find(kLines + path)->getComponent<vv::Text>()->color.a; };
    EXPECT_EQ(alpha("Stabilizer/Stabilizer_price"), 1.0f);
    EXPECT_LT(alpha("Capacity/Capacity_price"), 0.5f) << "what the coins cannot pay is dimmed";

    press(kLines + "Capacity/BuyCapacity");
    EXPECT_EQ(Prefs::getInt("coins"), 200);
    // A refused purchase must not even write the key; a stored 0 would look the same on screen.
    EXPECT_FALSE(Prefs::hasKey("Capacity"));
    press(kLines + "Stabilizer/BuyStabilizer");
    EXPECT_EQ(Prefs::getInt("coins"), 0) << "the exact price leaves nothing";
    EXPECT_EQ(Prefs::getInt("Stabilizer"), 1);
    EXPECT_EQ(text(kLines + "Stabilizer/Stabilizer_txt"), "2");
    EXPECT_EQ(text(kLines + "Stabilizer/Stabilizer_price"), "500");
    runSeconds(0.5);
    EXPECT_EQ(text("Canvas/CoinsPanel/Coins"), "0");
}

TEST_F(EconomyTest, EachLineStopsAtItsLimitAndKeepsThePricePaid) {
    // One shop line with the names of its objects and its key. limit is the highest stored value,
    // lastPrice the price of the step that reaches it and paid the sum of all its steps.
    struct Line {
        const char *row, *level, *price, *buy, *key;
        int limit, lastPrice, paid;
    };
    for (const Line l : {Line{"Stabilizer", "Stabilizer_txt", "Stabilizer_price", "BuyStabilizer", "Stabilizer", 5, 4000, 7700},
                         Line{"Capacity", "Capacity_txt", "Capacity_price", "BuyCapacity", "Capacity", 5, 4500, 8950},
                         Line{"Power", "Power_txt", "Power_price", "BuyPower", "Power", 5, 5000, 10200},
                         Line{"Shirt", "Tshirt_skin_txt", "tshirt_price_txt", "BuyTShirtSkin", "ShirtSkinID", 5, 5000, 11300},
                         Line{"Cart", "Dravo_skin_txt", "dravo_price_txt", "BuyDravoSkin", "DravoSkinID", 5, 7000, 16000}}) {
        // Each line starts from an empty store, so the coins spent belong to it alone. The wipe
        // also takes the values from SetUp and the notice's stamp, which are written again before
        // the scene loads.
        Prefs::deleteAll();
        Prefs::setInt("InfoViewedNew", 1);
        Prefs::setInt("coins", 100000);
        openShop();
        const std::string row = kLines + l.row + "/";
        // Eight tries are more than the five steps, so a line that sold past its limit would show
        // in the stored value. The loop ends early once the button is gone.
        for (int i = 0; i < 8 && active(row + l.buy); ++i) press(row + l.buy);
        EXPECT_EQ(Prefs::getInt(l.key), l.limit) << l.row;
        EXPECT_FALSE(active(row + l.buy)) << l.row << ": no button at the limit";
        // At the limit there is no next price, so the last one paid stays on show.
        EXPECT_EQ(text(row + l.price), std::to_string(l.lastPrice)) << l.row;
        // A stored 5 is shown as 6, one above the stored value as everywhere in the shop.
        EXPECT_EQ(text(row + l.level), std::to_string(l.limit + 1)) << l.row;
        EXPECT_EQ(Prefs::getInt("coins"), 100000 - l.paid) << l.row;
    }
}

TEST_F(EconomyTest, StoredValuesOutsideTheListsShowClampedAreNotForSaleAndStayStored) {
    Prefs::setInt("coins", 100000);
    // One value below the list and two above it. For display they are clamped to 0 and 5, so the
    // texts read 1 and 6.
    Prefs::setInt("Power", -2);
    Prefs::setInt("Stabilizer", 9);
    Prefs::setInt("ShirtSkinID", 40);
    openShop();
    EXPECT_EQ(text(kLines + "Power/Power_txt"), "1");
    EXPECT_EQ(text(kLines + "Stabilizer/Stabilizer_txt"), "6");
    EXPECT_EQ(text(kLines + "Shirt/Tshirt_skin_txt"), "6");
    for (const char* buy : {"Power/BuyPower", "Stabilizer/BuyStabilizer", "Shirt/BuyTShirtSkin"})
        EXPECT_FALSE(active(kLines + buy)) << buy;
    EXPECT_EQ(log.count("shop: stored Power -2 is outside 0-5: shown as 0, not for sale"), 1);
    EXPECT_EQ(log.count("shop: stored Stabilizer 9 is outside 0-5"), 1);
    // Buying on another line makes the shop draw itself again, which must not log the bad values a
    // second time.
    press(kLines + "Capacity/BuyCapacity");
    EXPECT_EQ(log.count("shop: stored Power -2"), 1) << "one line, not one per view";
    // Clamping is for display only: the stored numbers stay as they were, and the one change in
    // coins is the 250 for Capacity.
    EXPECT_EQ(Prefs::getInt("Power"), -2);
    EXPECT_EQ(Prefs::getInt("Stabilizer"), 9);
    EXPECT_EQ(Prefs::getInt("coins"), 100000 - 250);
}

TEST_F(EconomyTest, TheHeartPackChargesOnlyWhatItCostsRefreshesAndSaturates) {
    // One coin short of the price of 4000, the closest case that has to be refused.
    Prefs::setInt("coins", 3999);
    Prefs::setInt("hearts", 2);
    openShop();
    press("Canvas/Shop/Buy100Hearts");
    EXPECT_EQ(Prefs::getInt("coins"), 3999);
    EXPECT_EQ(Prefs::getInt("hearts"), 2);
    // The coins change in the store while the shop is open, so the purchase has to read them at
    // the press and not from when the shop was drawn.
    Prefs::setInt("coins", 4000);
    press("Canvas/Shop/Buy100Hearts");
    EXPECT_EQ(Prefs::getInt("coins"), 0);
    EXPECT_EQ(Prefs::getInt("hearts"), 102);
    runSeconds(0.5);
    EXPECT_EQ(text("Canvas/HeartsPanel/Hearts"), "102") << "the counters tell the truth";
    EXPECT_LT(find("Canvas/Shop/Buy100Hearts/hearts_price_txt")->getComponent<vv::Text>()->color.a, 0.5f);
    Prefs::setInt("coins", 4000);
    // Adding 100 here would pass the largest int by 70, so the sum has to stop at INT_MAX and not
    // wrap to a negative count.
    Prefs::setInt("hearts", INT_MAX - 30);
    press("Canvas/Shop/Buy100Hearts");
    EXPECT_EQ(Prefs::getInt("hearts"), INT_MAX);
}

TEST_F(EconomyTest, ResetAllPrefsAsksFirstThenDeletesAndReloadsTheMenu) {
    Prefs::setInt("coins", 500);
    openShop();
    press("Canvas/Shop/ResetAllPrefs");
    runSeconds(0.5);
    EXPECT_TRUE(active("Canvas/Shop/ResetAllPrefsQuestion"));
    EXPECT_EQ(Prefs::getInt("coins"), 500) << "nothing goes on one tap";
    press("Canvas/Shop/ResetAllPrefsQuestion/Yes");
    // Gives the reload some frames before the checks: the shop is closed again, and without a
    // coins key the counter falls back to 0.
    runSeconds(0.2);
    EXPECT_FALSE(Prefs::hasKey("coins"));
    EXPECT_FALSE(active("Canvas/Shop"));
    EXPECT_EQ(text("Canvas/CoinsPanel/Coins"), "0");
}

TEST_F(EconomyTest, TheSegmentIsTheFirstWhoseBoundsHoldTheAngleStrictlyElseZero) {
    seeTodaysNotice();
    load();
    SpinWheel& wheel = openWheel();
    struct Case {
        float angle;
        int prize;
    };
    // At 89.5 degrees the wheel stands between two segments: no bounds hold it, so the answer
    // falls back to 0, although the neighbours are 1 and 2. Just short of a full turn does the
    // same.
    for (const Case c : {Case{0, 0}, Case{44, 0}, Case{45, 1}, Case{89.5f, 0}, Case{134, 2}, Case{180, 4},
                         Case{270, 6}, Case{315, 7}, Case{359, 7}, Case{359.9999f, 0}}) {
        // The wheel is turned by hand, so GetPrize is tested on the angle alone, without a spin.
        wheel.transform().setLocalEulerAngles({0, 0, c.angle});
        EXPECT_EQ(wheel.GetPrize(), c.prize) << c.angle;
    }
}

TEST_F(EconomyTest, ASpinTurnsExactly270PaysItsSegmentAndLocksTheDay) {
    seeTodaysNotice();
    // Starting from zero, the balance after the spin is the reward itself.
    Prefs::setInt("coins", 0);
    Prefs::setInt("hearts", 0);
    load();
    SpinWheel& wheel = openWheel();
    const float start = wheel.transform().localEulerAngles().z;
    EXPECT_NEAR(start, std::round(start), 1e-3) << "a whole degree";
    EXPECT_LT(start, 270.0f);
    spinToTheEnd();
    const float end = wheel.transform().localEulerAngles().z;
    // The sum wraps at a full turn: a start of 45 ends at 315, a start of 100 at 10.
    EXPECT_NEAR(std::fmod(start + 270, 360), end, 0.01f);
    const int prize = wheel.GetPrize();
    // Rewards by segment number, coins for odd and hearts for even. Segment 7 pays 50 coins and
    // segment 2 pays 5 hearts, and the popup's line follows the same split.
    const int rewards[] = {3, 100, 5, 250, 2, 500, 10, 50};
    const char* key = prize % 2 == 1 ? "coins" : "hearts";
    EXPECT_EQ(Prefs::getInt(key), rewards[prize]);
    const std::string line = prize % 2 == 1 ? std::to_string(rewards[prize]) + " gold coins!"
                                            : "Additive " + std::to_string(rewards[prize]) + " hearts!";
    EXPECT_EQ(text("Canvas/WheelPanel/SpinRewardPopup/SpinReward_text"), line);
    // The stamp is the day and then the month, without the year: 1 February is 0102.
    EXPECT_EQ(Prefs::getString("SpinDay"), "0102");

    // The second press on the same day must not spin. It logs the refusal and puts the notice in
    // place of the button.
    press("Canvas/WheelPanel/spin_button");
    EXPECT_TRUE(log.contains("Today you already spin it"));
    EXPECT_TRUE(active("Canvas/WheelPanel/spinnedToday_Text"));
    EXPECT_FALSE(active("Canvas/WheelPanel/spin_button"));

    setClock({2027, 2, 2, 8, 0, 0});
    seeTodaysNotice();
    load();
    openWheel();
    EXPECT_TRUE(active("Canvas/WheelPanel/spin_button")) << "a new day, a new spin";
    // A stamp of the same date a year earlier is today's.
    setClock({2028, 2, 2, 8, 0, 0});
    // The stamp carries no year, so one left on 2 February of any year locks the wheel on this one
    // too.
    Prefs::setString("SpinDay", "0202");
    seeTodaysNotice();
    load();
    openWheel();
    EXPECT_FALSE(active("Canvas/WheelPanel/spin_button"));
}

TEST_F(EconomyTest, ASpinStartedBeforeMidnightLocksTheDayItStartedOn) {
    // Two seconds before midnight, so the spin begins in the old year and the ten seconds of
    // waiting end in the new one.
    setClock({2027, 12, 31, 23, 59, 58});
    seeTodaysNotice();
    load();
    openWheel();
    spinToTheEnd();
    EXPECT_EQ(vv::formatDefault(vv::clock::now()).substr(0, 10), "01/01/2028");
    // The lock holds 31 December, the day the spin began. Stamping the day it ended would have
    // used up the spin of 1 January.
    EXPECT_EQ(Prefs::getString("SpinDay"), "3112");
    load();
    openWheel();
    EXPECT_TRUE(active("Canvas/WheelPanel/spin_button")) << "New Year's day still has its spin";
}

TEST_F(EconomyTest, DeveloperModeAllowsThreeADayAndOpeningsCount) {
    // The count goes 1 at the first opening, stays 1 after the day's first spin, then 2 at the
    // second opening and 3 after the second spin. The next press is refused, so openings use up
    // the allowance as well as spins.
    Prefs::setInt("LevelDev", 1);
    seeTodaysNotice();
    load();
    openWheel();
    EXPECT_EQ(Prefs::getInt("SpinsToday"), 1);
    spinToTheEnd();
    EXPECT_EQ(Prefs::getInt("SpinsToday"), 1) << "a new day's first spin starts the count at 1";
    press("Canvas/WheelPanel/CloseButton");
    runSeconds(0.5);
    openWheel();
    EXPECT_EQ(Prefs::getInt("SpinsToday"), 2) << "the opening counts";
    spinToTheEnd();
    EXPECT_EQ(Prefs::getInt("SpinsToday"), 3);
    press("Canvas/WheelPanel/spin_button");
    EXPECT_TRUE(log.contains("Today you already spin it"));
}

TEST_F(EconomyTest, TheDebugSettingUnlocksTheWheelAtEveryOpening) {
    vv::Settings::setDefault("wheel.enable_debug", "on");
    // Today's stamp is already stored, so without the setting the wheel would open locked.
    Prefs::setString("SpinDay", "0102");
    seeTodaysNotice();
    load();
    openWheel();
    EXPECT_TRUE(active("Canvas/WheelPanel/spin_button"));
    EXPECT_FALSE(log.contains("Today you already spin it"));
}

TEST_F(EconomyTest, AnUnknownDebugSettingIsOneLineAndKeepsTheLock) {
    // Only "on" and "off" are known values; anything else is logged once and leaves the lock in
    // force.
    vv::Settings::setDefault("wheel.enable_debug", "yes");
    Prefs::setString("SpinDay", "0102");
    seeTodaysNotice();
    load();
    openWheel();
    EXPECT_EQ(log.count("setting wheel.enable_debug = yes is neither on nor off"), 1);
    EXPECT_FALSE(active("Canvas/WheelPanel/spin_button"));
}

TEST_F(EconomyTest, TheDailyNoticeComesOnceADayAndPaysOnce) {
    Prefs::setInt("hearts", 1);
    load();
    EXPECT_TRUE(active("Canvas/Notification"));
    // The stamp is written when the notice appears, not when the reward is taken, so a notice left
    // unpaid does not come back the same day.
    EXPECT_EQ(Prefs::getString("EveryDayHearts"), "0102");
    press("Canvas/Notification/GatherReward");
    // Calls the reward directly after the press, as a second tap would before the panel has
    // closed. One heart plus a single reward of 10 makes 11; paying twice would make 21.
    find("Menu")->getComponent<EveryDayHearts>()->GatherReward();
    EXPECT_EQ(Prefs::getInt("hearts"), 11) << "once per notice";
    runSeconds(0.5);
    EXPECT_FALSE(active("Canvas/Notification")) << "closed once paid";
    EXPECT_EQ(text("Canvas/HeartsPanel/Hearts"), "11");
    load();
    EXPECT_FALSE(active("Canvas/Notification")) << "once a day";
    // A year later to the day the stamp reads 0102 again, so no notice comes. One second into 2
    // February it differs, and the notice opens.
    setClock({2028, 2, 1, 9, 0, 0});
    load();
    EXPECT_FALSE(active("Canvas/Notification")) << "the same date a year later counts as today";
    setClock({2028, 2, 2, 0, 0, 1});
    load();
    EXPECT_TRUE(active("Canvas/Notification"));
}

TEST_F(EconomyTest, FiveHeartsForExactlyThePriceAndNothingForLess) {
    seeTodaysNotice();
    // One coin under the price of 300 and no hearts stored, so pressing a level opens the popup
    // with its button disabled.
    Prefs::setInt("coins", 299);
    load();
    press("Canvas/Pages/Levels/Level1");
    // The popup is an instance made at run time, hence the suffix in its name.
    const std::string popup = "Canvas/NoHeartsPopup(Clone)/";
    EXPECT_FALSE(find(popup + "buyButton")->getComponent<vv::Button>()->interactable());
    EXPECT_TRUE(active(popup + "textNotEnoughCoins"));
    EXPECT_FALSE(active(popup + "buyButton/img"));
    press(popup + "Close");
    runSeconds(0.5);
    // The coins change while the popup is closed, so the second opening has to work out the
    // button's state anew.
    Prefs::setInt("coins", 300);
    press("Canvas/Pages/Levels/Level1");
    EXPECT_TRUE(find(popup + "buyButton")->getComponent<vv::Button>()->interactable()) << "read again at opening";
    press(popup + "buyButton");
    EXPECT_EQ(Prefs::getInt("coins"), 0);
    EXPECT_EQ(Prefs::getInt("hearts"), 5);
    runSeconds(0.5);
    EXPECT_FALSE(active("Canvas/NoHeartsPopup(Clone)"));
    EXPECT_EQ(text("Canvas/HeartsPanel/Hearts"), "5");
}

TEST_F(EconomyTest, SkinsDressTheRideAndSetTheStyleMultiplierButNotInTheMenu) {
    Prefs::setInt("ShirtSkinID", 3);
    Prefs::setInt("DravoSkinID", 3);
    Prefs::setInt("coins", 10);
    openShop();
    // The menu dresses its preview with the same skins, but the line about Coolness may come only
    // from a ride.
    EXPECT_FALSE(log.contains("Coolness")) << "no line in Levels";
    const auto colorOf = [&](const char* path) {
        return find(path)->getComponent<vv::MeshRenderer>()->sharedMaterial()->color;
    };
    // The colour is taken in the shop and compared after the ride's scene has loaded, so both
    // scenes must turn the same stored number into the same colour.
    const vv::Color shopShirt = colorOf("ShopPreview/Dravo/Ben/Torso/Shirt");

    Prefs::setInt("hearts", 1);
    load("mainScene");
    EXPECT_TRUE(log.contains("Coolness = 1"));
    EXPECT_EQ(ride::SessionManager::instance->StyleMultiplier, 1.0f);
    EXPECT_EQ(colorOf("Dravo/Ben/Torso/Shirt"), shopShirt);
    EXPECT_EQ(colorOf("Dravo/Ben/ArmLeft"), shopShirt) << "the sleeves too";
    // The cart's skin colours parts in groups: the seat back matches the deck and the nose matches
    // the rails, while the handle bar keeps a colour of its own.
    EXPECT_EQ(colorOf("Dravo/Frame/SeatBack"), colorOf("Dravo/Frame/Deck"));
    EXPECT_EQ(colorOf("Dravo/Frame/Nose"), colorOf("Dravo/Frame/RailRight"));
    EXPECT_NE(colorOf("Dravo/Frame/Nose"), colorOf("Dravo/Frame/HandleBar")) << "only rails and nose";
}

TEST_F(EconomyTest, SkinsThreeAndThreeDoubleTheStoredScoreWhileThePopupShowsThePlainMean) {
    Prefs::setInt("ShirtSkinID", 3);
    Prefs::setInt("DravoSkinID", 3);
    Prefs::setInt("hearts", 1);
    load("mainScene");
    ride::SessionManager& session = *ride::SessionManager::instance;
    ASSERT_EQ(session.StyleMultiplier, 1.0f);
    // Average_speed holds the sum of the samples, not their mean, so the session's fields are set
    // directly and the win is called without riding.
    session.Average_speed = 2000; // four samples of a speed of 5
    session.SessionTime = 4;
    session.SetWinStatus();
    runSeconds(0.5);
    // With a multiplier of 1 the bonus equals the sum itself: (2000 + 2000) / 4 is 1000. The popup
    // leaves the bonus out and shows 2000 / 4, which is 500.
    EXPECT_EQ(Prefs::getInt("level_0_score"), 1000) << "nearest(1 * 2000 + 2000) / 4";
    EXPECT_EQ(session.ScoreWin->text, "500");
    EXPECT_EQ(session.TextStyle->text, "1x");
}

TEST_F(EconomyTest, TheCarouselStepsEveryFifthOfASecondAndOnTheRightKeyWhileThePagerStays) {
    openShop();
    press("Canvas/Shop/Skins");
    runSeconds(0.5);
    const skinChange& carousel = *find("SkinsPreview/Dravo")->getComponent<skinChange>();
    const int before = carousel.cur_skin;
    runSeconds(0.4);
    // In 0.4 s there are two steps of a fifth of a second. Six skins go round, so a start at 5
    // ends at 1.
    EXPECT_EQ(carousel.cur_skin, (before + 2) % 6);
    const int stepped = carousel.cur_skin;
    // The key is held for one frame and let go in the next, so one press has to give one step.
    input.queueKey(vv::Key::Right, true);
    engine.runFrame(1.0 / 60);
    input.queueKey(vv::Key::Right, false);
    engine.runFrame(1.0 / 60);
    EXPECT_EQ(carousel.cur_skin, (stepped + 1) % 6);
    // The shirt and the cart have an index each, and both must move together for the preview to
    // show matching pairs.
    EXPECT_EQ(carousel.cur_skin2, carousel.cur_skin);
    EXPECT_EQ(text("Canvas/PageText"), "10/30") << "the pager leaves the key to the open panel";
    const auto colorOf = [&](const char* path) {
        return find(path)->getComponent<vv::MeshRenderer>()->sharedMaterial()->color;
    };
    // Reads the colours from the objects themselves, so the index and what is drawn cannot drift
    // apart unnoticed.
    EXPECT_EQ(colorOf("SkinsPreview/Dravo/Ben/Torso/Shirt"), carousel.skins[static_cast<size_t>(carousel.cur_skin)]->color);
    EXPECT_EQ(colorOf("SkinsPreview/Dravo/Frame/RailLeft"), carousel.skins3[static_cast<size_t>(carousel.cur_skin2)]->color);
}

} // namespace
} // namespace velvane::economy
