#pragma once
// The rating server over HTTP (or HTTPS with a certificate): the protocol's six POST paths,
// /sendRide and GET /health, bodies up to kMaxBodyBytes (kMaxRideBodyBytes for /sendRide), every answer a JSON object, one line on standard
// output per request (method, path, status, error code, milliseconds; never a body or a
// secret). Serves until SIGTERM or SIGINT, then stops cleanly. A certificate that does not
// name the address served on gets a warning on standard error at start.
#include <cstddef>
#include <string>

#include "server/rating/RatingService.h"

namespace velvane::rating {

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 3000; // 0: a free port
    std::string tlsCert, tlsKey;
};

inline constexpr size_t kMaxBodyBytes = 64 * 1024;
// /sendRide's bodies: a ride recording at its cap, with room for the envelope.
inline constexpr size_t kMaxRideBodyBytes = 1024 * 1024 + 16 * 1024;

// One line on standard output, flushed; safe from any thread.
void logLine(const std::string& text);

// Prints "listening on HOST:PORT" first, flushed. Returns the process exit code.
int serve(RatingService& service, const HttpOptions& options);

} // namespace velvane::rating
