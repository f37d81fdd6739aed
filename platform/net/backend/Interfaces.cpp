// The machine's network interfaces, from the operating system's list of addresses.
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/net/Reachability.h"

namespace vv::network {

std::vector<NetworkInterface> interfaces() {
    std::vector<NetworkInterface> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return found;
    // One entry per address: an interface with two addresses appears twice, which changes nothing.
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        found.push_back({a->ifa_name ? a->ifa_name : "", (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_RUNNING) != 0,
                         (a->ifa_flags & IFF_LOOPBACK) != 0, family == AF_INET || family == AF_INET6});
    }
    ::freeifaddrs(list);
    return found;
}

} // namespace vv::network
