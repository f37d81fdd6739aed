/*
 * Runs web requests side by side on one curl multi handle, without threads of its own. add() sets
 * up an easy handle and files its Transfer under it; pump() lets curl work, during which collect()
 * gathers the reply; finishEnded() then takes each ended Transfer out of the map and reports to
 * its request. Requests still in the map at destruction are failed.
 */
#include "platform/net/backend/Transfers.h"

#include <algorithm>
#include <cassert>
#include <string>

#include <curl/curl.h>

#include "platform/config/Settings.h"
#include "platform/net/backend/TrustedCa.h"
#include "platform/net/detail/TransferAccess.h"

namespace vv::backend {

// Everything one exchange needs until it ends. curl holds raw pointers to this object and its
// error buffer, so it lives on the heap and must not move; shared ownership of the request also
// keeps the body alive while curl sends it.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    size_t capBytes = 0;
    bool overCap = false;
    std::string caFile;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

namespace {

// Raises low settings to the minimum: a time-out of 0 becomes 1 second, since curl would not take
// 0 as an immediate limit, and a negative reply cap becomes 0 instead of wrapping to a huge
// size_t.
int setting(const char* key, int fallback, int minimum) { return std::max(minimum, Settings::getInt(key, fallback)); }

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The cap itself is still allowed: with a cap of 10 and 8 bytes held, a chunk of 2 fits and a
    // chunk of 3 is refused.
    if (t.reply.size() + n > t.capBytes) {
        t.overCap = true;
        // Taking fewer bytes than offered makes curl abort with a write error; overCap lets
        // finishEnded() name the real cause.
        return 0;
    }
    t.reply.append(data, n);
    return n;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

} // namespace

Transfers::Transfers() {
    // Initialises curl once per process, however many Transfers follow. Mail workers rely on it
    // too, as they start only when a NetSystem, and so a Transfers, exists.
    static CurlGlobal global;
    m_multi = curl_multi_init();
    assert(m_multi && "curl_multi_init");
}

Transfers::~Transfers() {
    for (auto& [easy, transfer] : m_transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(m_multi), easy);
        detail::TransferAccess::fail(*transfer->request, "cancelled: the run is ending");
    }
    // Frees the easy handles, already detached above, before the multi handle goes.
    m_transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void Transfers::add(std::shared_ptr<WebRequest> request) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->easy = curl_easy_init();
    // The request's own cap wins unless it is 0; the setting falls back to 1 << 20, which is
    // 1048576 bytes.
    t->capBytes = t->request->maxReplyBytes() ? t->request->maxReplyBytes()
                                              : static_cast<size_t>(setting("net.max_reply_bytes", 1 << 20, 0));
    t->caFile = Settings::getString("net.ca_file");
    CURL* e = t->easy;
    const WebRequest& r = *t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore an ordinary reply: a 302 finishes with status 302, and succeeded()
    // is false.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    trustAlso(e, t->caFile);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, 1000L * setting("net.connect_timeout_seconds", 10, 1));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 1000L * setting("net.timeout_seconds", 30, 1));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    for (const auto& [name, value] : r.headers()) t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    if (r.method() == "POST") {
        // An empty Expect header keeps curl from waiting on "100 Continue" before the body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The length is given because the body may contain zero bytes. POSTFIELDS does not copy,
        // so curl reads straight from the request's string.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body().size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body().data());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(static_cast<CURLM*>(m_multi), e) != CURLM_OK) {
        detail::TransferAccess::fail(*t->request, "the transfer could not start");
        // Leaving here destroys the Transfer, which frees its handle and header list; it never
        // entered the map.
        return;
    }
    m_transfers.emplace(e, std::move(t));
}

void Transfers::pump(bool waitForAll) {
    auto* multi = static_cast<CURLM*>(m_multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    finishEnded();
    // Each poll sleeps until there is activity or 100 ms have passed. The loop ends because each
    // transfer has a time-out of at least one second.
    while (waitForAll && !m_transfers.empty()) {
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        curl_multi_perform(multi, &running);
        finishEnded();
    }
}

void Transfers::finishEnded() {
    auto* multi = static_cast<CURLM*>(m_multi);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = m_transfers.find(message->easy_handle);
        if (it == m_transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        m_transfers.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        const CURLcode code = message->data.result;
        // Says only that the exchange completed, so a 404 or 500 also goes to finish() with its
        // status and text.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            const char* type = nullptr;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type);
            // The type string belongs to the easy handle, which lives until t is destroyed at the
            // end of this pass; it is null when the reply had no such header.
            detail::TransferAccess::finish(*t->request, status, std::move(t->reply), type ? type : "");
        } else if (t->overCap) {
            detail::TransferAccess::fail(*t->request, "reply larger than " + std::to_string(t->capBytes) + " bytes");
        } else {
            detail::TransferAccess::fail(*t->request, t->errorText[0] ? t->errorText : curl_easy_strerror(code));
        }
    }
}

} // namespace vv::backend
