/*
 * Checks when the connection indicator samples the network and what it then shows. Each test sets
 * a network mode, runs simulated frames past a sampling moment, and compares InternetIsON with the
 * icon, which is active exactly when the flag is false. No real connection is involved.
 */
#include <gtest/gtest.h>

#include "accounts/CheckInternetConnection.h"
#include "accounts/RankSystem.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"

namespace velvane::accounts {
namespace {

class CheckInternetConnectionTest : public ::testing::Test {
protected:
    CheckInternetConnectionTest() {
        vv::GameObject& object = engine.createObject("Menu");
        icon = &engine.createObject("NoConnection");
        check = &object.addComponent<CheckInternetConnection>();
        check->icon = icon;
    }
    ~CheckInternetConnectionTest() override {
        // The network mode is not part of the engine, so it would carry over into the next test if
        // it were not reset.
        engine.shutdown();
        vv::network::setMode(vv::NetworkMode::Auto);
    }
    // Runs whole frames of 1/60 s: 0.9 gives 54 frames, just short of the first sample.
    void seconds(double s) { engine.runFrames(static_cast<int>(s * 60), 1.0 / 60); }

    vv::Engine engine;
    vv::GameObject* icon = nullptr;
    CheckInternetConnection* check = nullptr;
};

TEST_F(CheckInternetConnectionTest, TheFirstSampleComesAfterOneIntervalAndFollowsTheNetwork) {
    vv::network::setMode(vv::NetworkMode::On);
    seconds(0.9);
    EXPECT_FALSE(check->InternetIsON) << "nothing sampled in the first second";
    EXPECT_TRUE(icon->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(check->InternetIsON);
    EXPECT_FALSE(icon->activeSelf());

    vv::network::setMode(vv::NetworkMode::Off);
    check->setEnabled(false); // the sampling runs on while disabled
    seconds(1.05);
    EXPECT_FALSE(check->InternetIsON);
    EXPECT_TRUE(icon->activeSelf());
}

TEST_F(CheckInternetConnectionTest, WithoutAnAccountItReportsOnAndHidesTheIcon) {
    vv::network::setMode(vv::NetworkMode::Off);
    auto& rank = engine.createObject("RankSystem").addComponent<RankSystem>();
    rank.WithoutAcc = true;
    seconds(1.1);
    EXPECT_TRUE(check->InternetIsON);
    EXPECT_FALSE(icon->activeSelf());
    // The flag is read at each sample, so clearing it brings the real state back one interval
    // later.
    rank.WithoutAcc = false;
    seconds(1.0);
    EXPECT_FALSE(check->InternetIsON);
    EXPECT_TRUE(icon->activeSelf());
}

} // namespace
} // namespace velvane::accounts
