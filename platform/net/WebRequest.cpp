#include "platform/net/WebRequest.h"

#include <cassert>

#include "platform/net/NetSystem.h"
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
    NetSystem* net = NetSystem::current();
    assert(net && "a web request needs a live NetSystem");
    net->transfers().add(request);
    return request;
}

} // namespace vv
