/*
 * Sets the socket options of a server before it binds, and compares its certificate with the host
 * it serves.
 */
#include "server/common/Listening.h"

#include <sys/socket.h>

#include <httplib.h>
#include <openssl/x509v3.h>

namespace velvane::server {

void keepPortToOneServer(httplib::Server& server) {
    // httplib's default adds SO_REUSEPORT; reusing the address of a closed server is enough.
    server.set_socket_options([](int sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

std::string certificateWarning(const httplib::Server& server, const std::string& host, const std::string& certPath) {
    const auto* tls = dynamic_cast<const httplib::SSLServer*>(&server);
    if (!tls) return "";
    X509* certificate = SSL_CTX_get0_certificate(tls->ssl_context());
    if (!certificate || host == "0.0.0.0" || host == "::") return "";
    // The result is 1 for a match and -2 when host is no IP address at all. So a host such as
    // example.org is checked as a name, and the advice below suggests DNS: for it instead of IP:.
    const int ip = X509_check_ip_asc(certificate, host.c_str(), 0);
    if (ip == 1 || X509_check_host(certificate, host.c_str(), host.size(), 0, nullptr) == 1) return "";
    return "warning: the certificate " + certPath + " does not name " + host +
           ", so the game will refuse it (make one with -addext subjectAltName=" + (ip == -2 ? "DNS:" : "IP:") + host + ")";
}

} // namespace velvane::server
