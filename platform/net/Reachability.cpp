/*
 * Sorts network interfaces into local, carrier or none, and lets a process-wide mode override the
 * outcome. reachability() applies the mode around reachabilityOf, which judges only the list it is
 * given.
 */
#include "platform/net/Reachability.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vv::network {
namespace {

NetworkMode g_mode = NetworkMode::Auto;

bool isCarrierLink(std::string_view name) {
    constexpr std::array<std::string_view, 4> prefixes{"wwan", "ppp", "rmnet", "ccmni"};
    return std::any_of(prefixes.begin(), prefixes.end(), [name](std::string_view p) { return name.starts_with(p); });
}

} // namespace

NetworkReachability reachabilityOf(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.hasAddress) continue;
        // One usable local link settles the answer, so order does not matter: wwan0 followed by
        // eth0 is local, wwan0 alone is carrier.
        if (!isCarrierLink(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

NetworkReachability reachability() {
    if (g_mode == NetworkMode::Off) return NetworkReachability::NotReachable;
    const NetworkReachability seen = reachabilityOf(interfaces());
    // On only lifts "not reachable"; a carrier answer stays a carrier answer.
    if (g_mode == NetworkMode::On && seen == NetworkReachability::NotReachable)
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    return seen;
}

NetworkMode mode() { return g_mode; }

void setMode(NetworkMode mode) { g_mode = mode; }

bool parseMode(const std::string& name, NetworkMode& mode) {
    // A new mode must be added to this list and to modeName, or its name will not parse. On an
    // unknown name the caller's mode is left untouched.
    for (NetworkMode m : {NetworkMode::Auto, NetworkMode::On, NetworkMode::Off})
        if (name == modeName(m)) {
            mode = m;
            return true;
        }
    return false;
}

const char* modeName(NetworkMode mode) {
    switch (mode) {
    case NetworkMode::On: return "on";
    case NetworkMode::Off: return "off";
    case NetworkMode::Auto: break;
    }
    return "auto";
}

} // namespace vv::network
