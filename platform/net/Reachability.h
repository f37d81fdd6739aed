#pragma once
// The device's network reachability as a phone reports it: none, a local-area network (wired
// or wireless) or a carrier data network. It is read from the interfaces that are up and
// running with an address, loopback aside; names of mobile-data links (wwan, ppp, rmnet,
// ccmni) count as carrier, every other one as local. Each call reads the interfaces afresh
// (a few microseconds); main thread.
//
// The run's network mode (--network) can force the answer: On reports the interfaces' answer,
// or local when they have none; Off reports none, and every web request then fails at once as
// a phone in flight mode would.
#include <string>
#include <vector>

namespace vv {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork, ReachableViaCarrierDataNetwork };

enum class NetworkMode { Auto, On, Off };

struct NetworkInterface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address
};

namespace network {

NetworkReachability reachability();
// What a device with these interfaces reports, whatever the mode.
NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces);
// The interfaces of this machine; empty when they cannot be read.
std::vector<NetworkInterface> interfaces();

NetworkMode mode();
void setMode(NetworkMode mode);
// "auto", "on", "off"; false for any other name.
bool parseMode(const std::string& name, NetworkMode& mode);
const char* modeName(NetworkMode mode);

} // namespace network
} // namespace vv
