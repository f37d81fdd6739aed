/*
 * Adds the CAs of a file to a transfer's OpenSSL context through a libcurl callback; an error
 * returned from the callback makes the transfer fail.
 */
#include "platform/net/backend/TrustedCa.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

namespace vv::backend {
namespace {

CURLcode addCa(CURL*, void* sslContext, void* user) {
    const auto& caFile = *static_cast<const std::string*>(user);
    return SSL_CTX_load_verify_locations(static_cast<SSL_CTX*>(sslContext), caFile.c_str(), nullptr) == 1
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

} // namespace

void trustAlso(void* easyHandle, const std::string& caFile) {
    if (caFile.empty()) return;
    curl_easy_setopt(easyHandle, CURLOPT_SSL_CTX_FUNCTION, addCa);
    // Only the string's address is stored, and addCa reads the caller's own string when the
    // context is set up.
    curl_easy_setopt(easyHandle, CURLOPT_SSL_CTX_DATA, const_cast<std::string*>(&caFile));
}

} // namespace vv::backend
