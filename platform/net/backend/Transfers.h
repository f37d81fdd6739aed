#pragma once
// The transfers on libcurl's multi interface, driven from the main thread only.
#include <map>
#include <memory>

namespace vv {
class WebRequest;
}

namespace vv::backend {

struct Transfer;

class Transfers {
public:
    Transfers();
    ~Transfers();
    Transfers(const Transfers&) = delete;
    Transfers& operator=(const Transfers&) = delete;

    void add(std::shared_ptr<WebRequest> request);
    // Moves every transfer on; with waitForAll, until none is left in flight.
    void pump(bool waitForAll);
    int inFlight() const { return static_cast<int>(m_transfers.size()); }

private:
    void finishEnded();

    void* m_multi;
    std::map<void*, std::unique_ptr<Transfer>> m_transfers; // by easy handle
};

} // namespace vv::backend
