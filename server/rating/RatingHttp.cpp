/*
 * Runs the HTTP front of the rating service: it binds the port, hands each POST body to
 * RatingService::handle() and writes the reply as JSON. Requests run on the library's threads,
 * while a watcher thread waits for a stop signal and ends the serving loop. The start time noted
 * before routing is read again by the logger once the answer is made. The signal mask must be set
 * before the first thread starts, and the port bound before the watcher does.
 */
#include "server/rating/RatingHttp.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "server/common/Listening.h"

namespace velvane::rating {
namespace {

using Clock = std::chrono::steady_clock;
// One per thread, since a request is routed, answered and logged on the same thread; requests
// running side by side keep their own start times.
thread_local Clock::time_point t_started;

std::mutex g_outMutex;

// Gives a code to errors the library raises itself, which come without a body. A wrong method
// reads like an unknown path; other statuses go by class, so 502 gives ER_INTERNAL and 414 gives
// ER_BAD_REQUEST.
const char* codeForStatus(int status) {
    switch (status) {
    case 404: return "ER_NOT_FOUND";
    case 405: return "ER_NOT_FOUND";
    case 413: return "ER_TOO_LARGE";
    case 400: return "ER_BAD_REQUEST";
    default: return status >= 500 ? "ER_INTERNAL" : "ER_BAD_REQUEST";
    }
}

void answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    // Text that is not valid UTF-8 would make dump() throw by default; here the bad bytes are
    // replaced and the answer still goes out.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

// Reads the code back out of the finished body, so handlers need not pass it to the logger. A body
// that is not JSON parses to a discarded value, which is no object, and gives "-".
std::string errorCodeOf(const httplib::Response& res) {
    if (res.status < 400) return "-";
    const Json body = Json::parse(res.body, nullptr, false);
    return body.is_object() && body.contains("error") && body["error"].is_string() ? body["error"].get<std::string>() : "-";
}

} // namespace

void logLine(const std::string& text) {
    std::lock_guard lock(g_outMutex);
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Blocks until the server has stopped. Returns 0 after a stop, 1 if the port cannot be had and 2
// if the certificate or key cannot be used.
int serve(RatingService& service, const HttpOptions& options) {
    // Signals wait for the watcher below: every thread the server starts inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<httplib::Server> server;
    if (!options.tlsCert.empty())
        server = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    else
        server = std::make_unique<httplib::Server>();
    if (!server->is_valid()) {
        std::fprintf(stderr, "velvane-rating: cannot use the TLS certificate %s and key %s\n", options.tlsCert.c_str(),
                     options.tlsKey.c_str());
        return 2;
    }
    if (const std::string warning = velvane::server::certificateWarning(*server, options.host, options.tlsCert); !warning.empty())
        std::fprintf(stderr, "velvane-rating: %s\n", warning.c_str());
    velvane::server::keepPortToOneServer(*server);
    // The library has one limit for all paths, so it gets the larger one; the smaller is checked
    // in the POST handler.
    server->set_payload_max_length(kMaxRideBodyBytes);
    server->set_read_timeout(5, 0);
    server->set_write_timeout(5, 0);
    // An idle kept-alive connection holds one of the library's worker threads, so it is let go
    // after a second.
    server->set_keep_alive_timeout(1);
    server->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_started = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const std::pair<const char*, Endpoint> routes[] = {
        {"/testConnection", Endpoint::TestConnection}, {"/registerClient", Endpoint::Register},
        {"/authClient", Endpoint::Auth},               {"/sendData", Endpoint::SendData},
        {"/getData", Endpoint::GetData},               {"/getRating", Endpoint::GetRating},
        {"/sendRide", Endpoint::SendRide},
    };
    // The endpoint is copied into each handler because the loop variable is gone when requests
    // arrive. The service is held by reference and must outlive the serving loop.
    for (const auto& [path, endpoint] : routes)
        server->Post(path, [&service, endpoint = endpoint](const httplib::Request& req, httplib::Response& res) {
            // 65536 bytes still pass and 65537 get 413, except for a ride, which may have 1064960.
            if (endpoint != Endpoint::SendRide && req.body.size() > kMaxBodyBytes) {
                answer(res, 413, Json::parse(R"({"error": "ER_TOO_LARGE"})"));
                return;
            }
            const ServiceReply reply = service.handle(endpoint, req.body);
            answer(res, reply.status, reply.body);
        });
    server->Get("/health", [](const httplib::Request&, httplib::Response& res) {
        answer(res, 200, Json::parse(R"({"status": "ok"})"));
    });
    server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for error statuses set by the handlers too; their bodies already
        // carry a more exact code.
        if (!res.body.empty()) return;
        Json body = Json::object();
        body["error"] = codeForStatus(res.status);
        answer(res, res.status, body);
    });
    server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        answer(res, 500, Json::parse(R"({"error": "ER_INTERNAL"})"));
    });
    server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - t_started).count();
        char spent[32];
        std::snprintf(spent, sizeof spent, "%.1f", ms);
        logLine(req.method + " " + req.path + " " + std::to_string(res.status) + " " + errorCodeOf(res) + " " + spent + " ms");
    });

    const int port = options.port == 0 ? server->bind_to_any_port(options.host)
                                       : (server->bind_to_port(options.host, options.port) ? options.port : -1);
    if (port < 0) {
        // Saved at once, since later library calls may overwrite errno.
        const int error = errno;
        std::fprintf(stderr, "velvane-rating: cannot listen on %s:%d: %s\n", options.host.c_str(), options.port,
                     std::strerror(error));
        return 1;
    }
    // Names the port really bound, which is the only way to learn it when port 0 was asked for.
    logLine("listening on " + options.host + ":" + std::to_string(port));

    std::atomic<bool> done{false};
    std::thread watcher([&] {
        const timespec tick{0, 100'000'000};
        // sigtimedwait gives -1 when the tick runs out, so done is looked at about ten times a
        // second. If the serving loop ends without a signal, the watcher still leaves and join()
        // returns.
        while (!done && sigtimedwait(&stopSignals, nullptr, &tick) < 0) {
        }
        // A stop() before the serving loop has begun would be lost: repeat it until the loop ends.
        while (!done) {
            server->stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    server->listen_after_bind();
    // Must come before join(), as both of the watcher's loops run until they see it or a signal,
    // and the second only until they see it.
    done = true;
    watcher.join();
    logLine("stopped");
    return 0;
}

} // namespace velvane::rating
