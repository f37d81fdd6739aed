/*
 * Serves the level pool over HTTP or HTTPS: listings, levels, pictures and measures go out, new
 * levels and pictures come in. bind must succeed before serve, since it creates the server, sets
 * its limits and registers the routes; serve then blocks until stop. Downloads check the name
 * against the catalogue's listing, then read the file through a shared memory cache. Uploads are
 * checked, handed to the catalogue, and for levels may wait for the verifier's verdict. Handlers
 * run on many threads at once, so the cache and the log output each have their own mutex.
 */
#include "server/levelpool/PoolServer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "builder/levelfile/LevelFile.h"
#include "server/common/Listening.h"
#include "server/levelpool/UploadCheck.h"
#include "server/levelpool/UploadForm.h"
#include "server/levelpool/Verifier.h"

namespace velvane::levelpool {
namespace {

using Clock = std::chrono::steady_clock;
// Set before routing and read by the logger. One thread carries a request from start to end, so
// each thread needs just one start time and no lock.
thread_local Clock::time_point t_started;
std::mutex g_outMutex;

long long unixNow() { return static_cast<long long>(std::time(nullptr)); }

// The line feed added here is also where the request log cuts the reason off.
void reply(httplib::Response& res, int status, const std::string& line) {
    res.status = status;
    res.set_content(line + "\n", "text/plain; charset=utf-8");
}

// The number of a listed name with that extension; nothing for a name that is not listed.
std::optional<long long> listedNumber(const Listing& listing, const std::string& name, const char* extension) {
    const auto n = numberOfName(name, extension);
    // The map has a key for each listed number, with or without a picture, so the test is for the
    // key and not for its value.
    if (!n || !listing.pictures.count(*n)) return std::nullopt;
    return n;
}

} // namespace

// Stored files never change (a number is never given twice, a picture never replaced), so what
// was read once is served from memory; past its budget the cache starts again empty.
class PoolServer::FileCache {
public:
    explicit FileCache(const PoolFiles& files) : m_files(files) {}
    // Null when the file cannot be read. Such a miss is not remembered, so a measure written later
    // is found by the next request. The lock is not held during the disk read, so a slow file does
    // not stall hits on others; two threads may then read the same file, and emplace keeps the
    // first copy.
    std::shared_ptr<const std::string> read(const std::filesystem::path& path) {
        {
            std::lock_guard lock(m_mutex);
            if (auto hit = m_bytes.find(path.native()); hit != m_bytes.end()) return hit->second;
        }
        auto bytes = m_files.read(path);
        if (!bytes) return nullptr;
        auto shared = std::make_shared<const std::string>(std::move(*bytes));
        std::lock_guard lock(m_mutex);
        // Dropping the map's entries does not free bytes that a reply still uses, because each
        // reader holds its own shared pointer. The new file then goes in as the first entry of the
        // empty cache.
        if (m_total + shared->size() > kBudgetBytes) {
            m_bytes.clear();
            m_total = 0;
        }
        m_total += shared->size();
        m_bytes.emplace(path.native(), shared);
        return shared;
    }

private:
    static constexpr size_t kBudgetBytes = 256u << 20;
    const PoolFiles& m_files;
    std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> m_bytes;
    size_t m_total = 0;
};

// The lock keeps lines from different threads whole, and the flush makes each one show at once
// even when stdout is a pipe or a file.
void logLine(const std::string& text) {
    std::lock_guard lock(g_outMutex);
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Writes the modules as flat numbered keys instead of an array. Two modules give ModulesCount 2,
// then module0, pos_module0, rot_module0, module1, pos_module1 and rot_module1, in that order
// because ordered_json keeps insertion order.
std::string keyedJson(const common::CustomLevel& level) {
    nlohmann::ordered_json keyed;
    keyed["ModulesCount"] = level.modules.size();
    for (size_t i = 0; i < level.modules.size(); ++i) {
        const auto& m = level.modules[i];
        const std::string index = std::to_string(i);
        keyed["module" + index] = m.name;
        keyed["pos_module" + index] = {{"x", m.pos.x}, {"y", m.pos.y}, {"z", m.pos.z}};
        keyed["rot_module" + index] = {{"x", m.rot.x}, {"y", m.rot.y}, {"z", m.rot.z}};
    }
    // By default dump throws on text that is not valid UTF-8; with replace, a bad byte in a module
    // name becomes the replacement character and the level is still served.
    return keyed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The cache keeps a reference to files, so files must outlive the server. verifier may be null;
// uploads are then stored without waking anything.
PoolServer::PoolServer(Catalogue& catalogue, const PoolFiles& files, Verifier* verifier, ServeOptions options)
    : m_catalogue(catalogue), m_files(files), m_verifier(verifier), m_options(std::move(options)),
      m_cache(std::make_unique<FileCache>(files)) {}

// Defined here because destroying the cache needs the full FileCache class, which this source file
// alone defines.
PoolServer::~PoolServer() = default;

// Returns the port in use, which matters when the options ask for port 0 and the system picks one.
// Socket options and routes are set before the bind, so they are in place before the first
// connection.
vv::Result<int> PoolServer::bind() {
    if (!m_options.tlsCert.empty())
        m_server = std::make_unique<httplib::SSLServer>(m_options.tlsCert.c_str(), m_options.tlsKey.c_str());
    else
        m_server = std::make_unique<httplib::Server>();
    // A plain server is valid as made; this catches a certificate or key that could not be loaded.
    if (!m_server->is_valid())
        return vv::fail("cannot use the TLS certificate " + m_options.tlsCert + " and key " + m_options.tlsKey);
    if (const std::string warning = server::certificateWarning(*m_server, m_options.host, m_options.tlsCert); !warning.empty())
        std::fprintf(stderr, "velvane-levelpool: %s\n", warning.c_str());
    // A connection keeps its thread while it lives: enough threads for many keep-alive clients.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(96); };
    server::keepPortToOneServer(*m_server);
    m_server->set_payload_max_length(kMaxRequestBytes);
    // Replies are small: send them at once rather than waiting for the client's acknowledgement.
    m_server->set_tcp_nodelay(true);
    m_server->set_read_timeout(10, 0);
    m_server->set_write_timeout(10, 0);
    routes();
    // bind_to_any_port gives -1 on failure, so both ways of binding share the check below.
    const int port = m_options.port == 0 ? m_server->bind_to_any_port(m_options.host)
                                         : (m_server->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1);
    if (port < 0)
        return vv::fail("cannot listen on " + m_options.host + ":" + std::to_string(m_options.port) + ": " +
                        std::strerror(errno));
    return port;
}

void PoolServer::serve() { m_server->listen_after_bind(); }

void PoolServer::stop() {
    // There is no server before bind, so an early stop does nothing.
    if (m_server) m_server->stop();
}

void PoolServer::routes() {
    httplib::Server& s = *m_server;
    // Unhandled lets the request go on to its route; this handler just starts the clock.
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_started = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/GetLevelsCount.php", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::to_string(m_catalogue.highestNumber()), "text/plain");
    });
    s.Get("/list", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(m_catalogue.listing()->text, "text/plain; charset=utf-8");
    });
    // Registered first: the level route would take these names too (and find no such level).
    s.Get(R"(/levels/([^/]+)\.meta\.json)", [this](const httplib::Request& req, httplib::Response& res) {
        // What precedes .meta.json is a whole level name, as in
        // /levels/CustomLevel7.json.meta.json, so it is looked up with the json extension.
        const auto n = listedNumber(*m_catalogue.listing(), req.matches[1], "json");
        const auto bytes = n ? m_cache->read(m_files.measure(*n)) : nullptr;
        // The two texts let a client tell a listed level whose file is not there yet from a name
        // that is not listed.
        if (!bytes) return reply(res, 404, n ? "no measure for this level yet" : "no such level");
        res.set_content(*bytes, "application/json");
    });
    s.Get(R"(/levels/([^/]+)\.proof)", [this](const httplib::Request& req, httplib::Response& res) {
        const auto n = listedNumber(*m_catalogue.listing(), req.matches[1], "json");
        const auto bytes = n ? m_cache->read(m_files.proof(*n)) : nullptr;
        if (!bytes) return reply(res, 404, n ? "no proof for this level" : "no such level");
        res.set_content(*bytes, "application/json");
    });
    s.Get(R"(/levels/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const auto n = listedNumber(*m_catalogue.listing(), req.matches[1], "json");
        const auto bytes = n ? m_cache->read(m_files.level(*n)) : nullptr;
        if (!bytes) return reply(res, 404, "no such level");
        res.set_content(*bytes, "application/json");
    });
    s.Get(R"(/previews/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        // One snapshot serves both lookups. at throws on a missing key, so it must ask the same
        // listing that listedNumber found the number in, even if a newer one is published
        // meanwhile.
        const auto listing = m_catalogue.listing();
        const auto n = listedNumber(*listing, req.matches[1], "jpg");
        const auto bytes = n && listing->pictures.at(*n) ? m_cache->read(m_files.picture(*n)) : nullptr;
        if (!bytes) return reply(res, 404, "no such picture");
        res.set_content(*bytes, "image/jpeg");
    });
    s.Get(R"(/keyed/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const auto n = listedNumber(*m_catalogue.listing(), req.matches[1], "json");
        const auto bytes = n ? m_cache->read(m_files.level(*n)) : nullptr;
        // A missing file and one that does not parse both end in the same 404. The cache holds the
        // stored file, not this form, so the conversion runs on each request.
        auto level = bytes ? builder::levelfile::fromJson(*bytes) : vv::Result<common::CustomLevel>(vv::fail(""));
        if (!level) return reply(res, 404, "no such level");
        res.set_content(keyedJson(*level), "application/json");
    });
    // Read here, not by the library: it refuses forms over 8 KiB, and levels are larger.
    s.Post("/main.php", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
        std::string body;
        // A declared length over the limit is refused before any body is read. A missing header
        // parses as 0 and passes, so the receiver counts again as data arrives and stops the read
        // by returning false.
        const bool whole = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) <= kMaxRequestBytes &&
                           content([&body](const char* data, size_t size) {
                               body.append(data, size);
                               return body.size() <= kMaxRequestBytes;
                           });
        if (!whole) return reply(res, 413, "the request is larger than 8 MiB");
        auto form = checkLevelForm(req.get_header_value("Content-Type"), body);
        if (!form) return reply(res, 400, form.reason());
        // The sender is the connection's address, and the same address is used when a picture
        // looks for its level. The stored bytes are the text that checkLevelForm returned, not the
        // raw body.
        const NewLevel level{form->level.AuthorName, req.remote_addr, form->claimed, unixNow(), form->text};
        auto added = m_catalogue.addLevel(level, m_options.limits);
        // A failed result means the store did not work and is worth a retry, hence 503 and a log
        // line. The limits are ordinary outcomes and give 429.
        if (!added) {
            logLine("upload: cannot store the level: " + added.reason());
            return reply(res, 503, "cannot store the level now");
        }
        if (added->outcome == AddOutcome::AuthorLimit) return reply(res, 429, "this author shared a level today already");
        if (added->outcome == AddOutcome::SenderLimit) return reply(res, 429, "this sender shared enough levels today");
        const long long n = added->number;
        const std::string name = levelName(n);
        // Woken after addLevel, so that the new row is there to be found.
        if (m_verifier) m_verifier->wake();
        // The wait holds this connection's thread for up to verifyWaitSeconds. When time runs out
        // the level stays stored, and the 202 gives its name so that the client can look for it
        // later.
        if (!m_options.verifying || !m_catalogue.waitSettled(n, m_options.verifyWaitSeconds))
            return reply(res, 202, "pending " + name);
        std::string reason;
        // The same call fills the reason used below; any state but Listed is answered as rejected.
        if (m_catalogue.state(n, &reason) == LevelState::Listed) return reply(res, 200, "listed " + name);
        reply(res, 422, "rejected " + name + ": " + reason);
    });
    s.Post("/preview", [this](const httplib::Request& req, httplib::Response& res) {
        if (!req.is_multipart_form_data()) return reply(res, 400, "the picture wants a multipart form");
        std::vector<FilePart> parts;
        for (const auto& [field, part] : req.files) parts.push_back({field, part.filename, part.content_type, part.content});
        auto form = checkPictureForm(parts);
        if (!form) return reply(res, 400, form.reason());
        // The picture is matched by sender and claimed number, so it may come before or after its
        // level.
        auto added = m_catalogue.addPicture(req.remote_addr, form->claimed, unixNow(), form->bytes);
        if (!added) {
            logLine("upload: cannot store the picture: " + added.reason());
            return reply(res, 503, "cannot store the picture now");
        }
        switch (*added) {
        case PictureOutcome::Attached: return reply(res, 200, "paired");
        case PictureOutcome::Waiting: return reply(res, 202, "waiting for its level");
        case PictureOutcome::Taken: return reply(res, 409, "that level has its picture already");
        }
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for error replies the handlers made themselves; a body means
        // the reason is already written and must stay.
        if (!res.body.empty()) return;
        reply(res, res.status, res.status == 413 ? "the request is larger than 8 MiB" : res.status == 404 ? "not found" : "bad request");
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        // The exception's own text is kept out of the reply.
        reply(res, 500, "internal error");
    });
    // Without a logger the start times are still taken but not read.
    if (!m_options.logRequests) return;
    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - t_started).count();
        char spent[32];
        std::snprintf(spent, sizeof spent, "%.1f", ms);
        std::string reason;
        // Errors carry the first line of their reply, as in "POST /main.php 429 this author shared
        // a level today already 3.2 ms".
        if (res.status >= 400) reason = " " + res.body.substr(0, res.body.find('\n'));
        logLine(req.method + " " + req.path + " " + std::to_string(res.status) + reason + " " + spent + " ms");
    });
}

} // namespace velvane::levelpool
