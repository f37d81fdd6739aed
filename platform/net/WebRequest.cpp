/*
 * Creates requests and sends them all through start(), which either queues them with the current
 * NetSystem or fails them on the spot. The form variants only build a body and its Content-Type,
 * then use post().
 */
#include "platform/net/WebRequest.h"

#include <algorithm>

#include "platform/net/Forms.h"
#include "platform/net/NetSystem.h"
#include "platform/net/Reachability.h"
#include "platform/net/backend/Transfers.h"
#include "platform/net/detail/TransferAccess.h"

namespace vv {

std::shared_ptr<WebRequest> WebRequest::get(std::string url, std::size_t maxReplyBytes) {
    auto request = detail::TransferAccess::make("GET", std::move(url), {}, {});
    // Set before start(), because the transfer reads its reply cap when it is added.
    request->m_maxReplyBytes = maxReplyBytes;
    return start(std::move(request));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body, std::vector<Header> headers) {
    return start(detail::TransferAccess::make("POST", std::move(url), std::move(body), std::move(headers)));
}

std::shared_ptr<WebRequest> WebRequest::postForm(std::string url, const std::vector<Header>& fields) {
    return post(std::move(url), formBody(fields), {{"Content-Type", "application/x-www-form-urlencoded"}});
}

std::shared_ptr<WebRequest> WebRequest::postMultipart(std::string url, const std::vector<Header>& fields,
                                                      const std::vector<FilePart>& files) {
    Multipart form = multipartBody(fields, files);
    return post(std::move(url), std::move(form.body), {{"Content-Type", std::move(form.contentType)}});
}

std::string WebRequest::errorText() const {
    if (!m_done) return "not finished";
    if (!m_error.empty()) return m_error;
    if (succeeded()) return "";
    // Without a line break the search gives npos, so the minimum cuts at 200 characters. A 404
    // whose text is "Not found" and a second line gives "HTTP 404: Not found"; a text that begins
    // with a line break gives just "HTTP 404".
    const std::string firstLine = m_text.substr(0, std::min(m_text.find_first_of("\r\n"), std::size_t{200}));
    return "HTTP " + std::to_string(m_status) + (firstLine.empty() ? "" : ": " + firstLine);
}

std::shared_ptr<WebRequest> WebRequest::start(std::shared_ptr<WebRequest> request) {
    // The mode is checked first, so Off fails the request even while a NetSystem is live.
    if (network::mode() == NetworkMode::Off)
        detail::TransferAccess::fail(*request, "the network is off in this run");
    else if (NetSystem* net = NetSystem::current())
        net->transfers().add(request);
    else
        detail::TransferAccess::fail(*request, "no network in this run");
    return request;
}

} // namespace vv
