#pragma once
// One HTTP exchange: a GET, or a POST of a raw body with request headers, of a form or of a
// multipart form (Forms.h). get()/post() start
// it at once; its reply is collected whole and it finishes on the main thread, while the
// NetSystem pumps the transfers in the frame. Await it with a raw pointer,
//   co_await until([r = request.get()] { return r->isDone(); });
// as GCC 12 destroys a co_await's lambda twice: a captured shared_ptr would lose a count.
// Verified TLS for https (the setting net.ca_file adds a trusted CA), http and https only, no
// redirects, no "Expect: 100-continue". Settings, read when a request starts:
//   net.connect_timeout_seconds (10), net.timeout_seconds (30, the whole exchange),
//   net.max_reply_bytes (1 MiB);
// passing one of them is a transport failure (a request may ask for a lower or higher reply cap
// of its own). Any HTTP status is a reply; succeeded() wants a 2xx, and errorText() says what
// went wrong either way: the transport's reason, or "HTTP <status>: <the body's first line>".
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vv {

struct FilePart;

namespace detail {
struct TransferAccess;
}

class WebRequest {
public:
    using Header = std::pair<std::string, std::string>;

    // Without a live NetSystem, or with the network mode Off, the request is done at once, failed.
    // maxReplyBytes 0: the setting net.max_reply_bytes.
    static std::shared_ptr<WebRequest> get(std::string url, std::size_t maxReplyBytes = 0);
    static std::shared_ptr<WebRequest> post(std::string url, std::string body, std::vector<Header> headers);
    static std::shared_ptr<WebRequest> postForm(std::string url, const std::vector<Header>& fields);
    static std::shared_ptr<WebRequest> postMultipart(std::string url, const std::vector<Header>& fields,
                                                     const std::vector<FilePart>& files);

    bool isDone() const { return m_done; }
    // After isDone: whether a reply arrived; else transportError() says why.
    bool arrived() const { return m_done && m_error.empty(); }
    const std::string& transportError() const { return m_error; }
    long status() const { return m_status; }
    const std::string& text() const { return m_text; }
    // The reply's Content-Type header, "" without one.
    const std::string& contentType() const { return m_contentType; }
    bool succeeded() const { return arrived() && m_status >= 200 && m_status < 300; }
    // "" once succeeded.
    std::string errorText() const;
    std::size_t maxReplyBytes() const { return m_maxReplyBytes; }

    const std::string& url() const { return m_url; }
    const std::string& method() const { return m_method; }
    const std::string& body() const { return m_body; }
    const std::vector<Header>& headers() const { return m_headers; }

private:
    friend struct detail::TransferAccess;
    WebRequest(std::string method, std::string url, std::string body, std::vector<Header> headers)
        : m_method(std::move(method)), m_url(std::move(url)), m_body(std::move(body)), m_headers(std::move(headers)) {}
    static std::shared_ptr<WebRequest> start(std::shared_ptr<WebRequest> request);

    std::string m_method;
    std::string m_url;
    std::string m_body;
    std::vector<Header> m_headers;
    bool m_done = false;
    std::string m_error;
    long m_status = 0;
    std::string m_text;
    std::string m_contentType;
    std::size_t m_maxReplyBytes = 0;
};

} // namespace vv
