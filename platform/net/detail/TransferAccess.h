/*
 * Creates web requests and writes their outcome into them, through either finish() or fail(). Both
 * set m_done last, so the outcome is already complete when it turns true.
 */
#pragma once
// How the transfers behind the requests fill them in; internal to platform/net.
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace vv::detail {

struct TransferAccess {
    static void finish(WebRequest& request, long status, std::string text, std::string contentType) {
        request.m_status = status;
        request.m_contentType = std::move(contentType);
        request.m_text = std::move(text);
        request.m_done = true;
    }
    static void fail(WebRequest& request, std::string error) {
        // An empty error gets a default text, so a failed request has a message to show.
        request.m_error = error.empty() ? std::string("transfer failed") : std::move(error);
        request.m_done = true;
    }
    static std::shared_ptr<WebRequest> make(std::string method, std::string url, std::string body,
                                            std::vector<WebRequest::Header> headers) {
        // Calling new here means the constructor need only be accessible to this struct, not to
        // std::make_shared.
        return std::shared_ptr<WebRequest>(
            new WebRequest(std::move(method), std::move(url), std::move(body), std::move(headers)));
    }
};

} // namespace vv::detail
