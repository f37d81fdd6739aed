#include "platform/net/WebRequest.h"

#include "platform/net/NetSystem.h"
#include "platform/net/Reachability.h"
#include "platform/net/backend/Transfers.h"
#include "platform/net/detail/TransferAccess.h"

namespace vv {

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    return start(detail::TransferAccess::make("GET", std::move(url), {}, {}));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body, std::vector<Header> headers) {
    return start(detail::TransferAccess::make("POST", std::move(url), std::move(body), std::move(headers)));
}

std::shared_ptr<WebRequest> WebRequest::start(std::shared_ptr<WebRequest> request) {
    if (network::mode() == NetworkMode::Off)
        detail::TransferAccess::fail(*request, "the network is off in this run");
    else if (NetSystem* net = NetSystem::current())
        net->transfers().add(request);
    else
        detail::TransferAccess::fail(*request, "no network in this run");
    return request;
}

} // namespace vv
