/*
 * Checks how the network's state is worked out from a list of interfaces, and how a forced mode
 * overrides it. The first test feeds made-up lists straight to the function under test, so it does
 * not depend on real hardware. The mode tests change a setting shared by the whole process, then
 * look at the answer and at real requests to a loopback server.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/NetSystem.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebRequest.h"
#include "tests/support/LocalServer.h"

using namespace vv;

namespace {

// The defaults describe a working link, so a row below spells out just what differs from one.
NetworkInterface link(std::string name, bool up = true, bool running = true, bool loopback = false, bool address = true) {
    return {std::move(name), up, running, loopback, address};
}

TEST(Reachability, ComesFromTheInterfacesThatAreUpWithAnAddress) {
    using R = NetworkReachability;
    const struct {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        R expected;
    } cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback alone", {link("lo", true, true, true)}, R::NotReachable},
        {"a wired link", {link("lo", true, true, true), link("eth0")}, R::ReachableViaLocalAreaNetwork},
        {"wireless", {link("wlan0")}, R::ReachableViaLocalAreaNetwork},
        {"down", {link("eth0", false, false)}, R::NotReachable},
        {"up without carrier", {link("eth0", true, false)}, R::NotReachable},
        {"no address", {link("eth0", true, true, false, false)}, R::NotReachable},
        {"mobile data", {link("wwan0"), link("rmnet_data1")}, R::ReachableViaCarrierDataNetwork},
        {"point to point", {link("ppp0")}, R::ReachableViaCarrierDataNetwork},
        {"local wins over carrier", {link("ppp0"), link("wlp2s0")}, R::ReachableViaLocalAreaNetwork},
        {"mobile data down, wired up", {link("wwan0", false), link("enp3s0")}, R::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) EXPECT_EQ(network::reachabilityOf(c.interfaces), c.expected) << c.what;
}

class NetworkModeTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, so a mode left at Off cannot make requests in later tests
    // fail.
    ~NetworkModeTest() override { network::setMode(NetworkMode::Auto); }
};

TEST_F(NetworkModeTest, OnAndOffForceTheAnswerAndAutoReadsTheMachine) {
    network::setMode(NetworkMode::Auto);
    // The machine's own links are unknown here, so both sides are computed from them instead of
    // naming a value.
    EXPECT_EQ(network::reachability(), network::reachabilityOf(network::interfaces()));
    network::setMode(NetworkMode::On);
    EXPECT_NE(network::reachability(), NetworkReachability::NotReachable);
    network::setMode(NetworkMode::Off);
    EXPECT_EQ(network::reachability(), NetworkReachability::NotReachable);

    NetworkMode parsed = NetworkMode::Auto;
    for (NetworkMode m : {NetworkMode::Auto, NetworkMode::On, NetworkMode::Off}) {
        ASSERT_TRUE(network::parseMode(network::modeName(m), parsed));
        EXPECT_EQ(parsed, m);
    }
    // Matching is by exact case: the texts from modeName() parse back, while "ON" is turned down.
    EXPECT_FALSE(network::parseMode("maybe", parsed));
    EXPECT_FALSE(network::parseMode("ON", parsed));
}

// Offline, a request to the loopback server fails at once; back on, the same request arrives.
TEST_F(NetworkModeTest, OffFailsEveryRequestAtOnce) {
    test::LocalServer server;
    server.routes().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.start();
    Engine engine;
    // A NetSystem has to exist, or the request would fail for lack of one and not because of the
    // mode.
    NetSystem net(engine);

    network::setMode(NetworkMode::Off);
    const auto offline = WebRequest::get(server.url("/text"));
    // No pump has run yet: the refused request ends inside get() and does not count as in flight.
    EXPECT_TRUE(offline->isDone());
    EXPECT_FALSE(offline->arrived());
    EXPECT_EQ(offline->transportError(), "the network is off in this run");
    EXPECT_EQ(net.inFlight(), 0);

    network::setMode(NetworkMode::On);
    const auto online = WebRequest::get(server.url("/text"));
    // Unlike the refused request, this one ends only once its transfers are pumped.
    net.pump(true);
    ASSERT_TRUE(online->arrived()) << online->transportError();
    EXPECT_EQ(online->text(), "hello");
}

} // namespace
