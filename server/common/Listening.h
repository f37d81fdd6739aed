#pragma once
// What both servers do before they listen: keep a port to one server (no SO_REUSEPORT, so a
// second server on a port in use fails to bind instead of sharing its connections), and say
// at start when the TLS certificate does not name the address served on, which the game's
// verified connections would refuse.
#include <string>

namespace httplib {
class Server;
} // namespace httplib

namespace velvane::server {

void keepPortToOneServer(httplib::Server& server);

// "" when the server is plain HTTP or its certificate names host (or host is every address),
// else the warning to print.
std::string certificateWarning(const httplib::Server& server, const std::string& host, const std::string& certPath);

} // namespace velvane::server
