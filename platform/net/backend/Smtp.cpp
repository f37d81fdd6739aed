/*
 * Sends one mail as a single blocking libcurl exchange: connection options first, then envelope,
 * headers and MIME parts, then the transfer. The recipient, subject and user go into header lines
 * unchecked here, so mail::refusal() must have passed them before.
 */
#include "platform/net/backend/Smtp.h"

#include <curl/curl.h>

#include <filesystem>
#include <memory>

#include "platform/net/backend/TrustedCa.h"

namespace vv::backend {
namespace {

struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// curl copies the line, so callers may pass a temporary string.
curl_slist* append(curl_slist* list, const std::string& line) { return curl_slist_append(list, line.c_str()); }

} // namespace

Result<void> sendMail(const SmtpServer& server, const MailMessage& message) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return fail("cannot start an SMTP exchange");
    CURL* e = easy.get();
    const std::string url = "smtp://" + server.host + ":" + std::to_string(server.port);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp");
    // Demands TLS for the whole exchange: curl gives up with an error if the server does not offer
    // it, before the user name and password are sent.
    curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 also requires the certificate to name the host connected to.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    trustAlso(e, server.caFile);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 0L);
    // Keeps curl from using signals for its time-outs, which would be unsound on a worker thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The star matches every host, so a proxy set in the environment is not used.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, server.connectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, server.timeoutSeconds);
    curl_easy_setopt(e, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, server.password.c_str());
    const std::string from = "<" + server.user + ">";
    curl_easy_setopt(e, CURLOPT_MAIL_FROM, from.c_str());
    // curl keeps only the pointer to this list, as it does for the headers and the MIME tree
    // below, so their owners must live until the transfer has ended.
    std::unique_ptr<curl_slist, ListDeleter> recipients(append(nullptr, "<" + message.to + ">"));
    curl_easy_setopt(e, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headers = append(nullptr, "From: " + from);
    headers = append(headers, "To: <" + message.to + ">");
    headers = append(headers, "Subject: " + message.subject);
    std::unique_ptr<curl_slist, ListDeleter> headerList(headers);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(e));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // The explicit size carries a body with zero bytes in it whole.
    curl_mime_data(text, message.body.c_str(), message.body.size());
    curl_mime_type(text, "text/plain; charset=utf-8");
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined counts as no file,
    // and the mail goes without it.
    if (!message.attachment.empty() && std::filesystem::is_regular_file(message.attachment, ec)) {
        curl_mimepart* file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, message.attachment.c_str());
        // Base64 turns arbitrary file bytes into short text lines that mail servers can carry.
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(e, CURLOPT_MIMEPOST, mime.get());

    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(e);
    // The buffer holds the more exact reason but may stay empty; then the general text for the
    // code is used.
    if (code != CURLE_OK) return fail(*error ? error : curl_easy_strerror(code));
    return {};
}

} // namespace vv::backend
