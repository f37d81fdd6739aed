#pragma once
// The level-pool server over HTTP (HTTPS with a certificate):
//   GET  /GetLevelsCount.php    the highest number given, as decimal text
//   POST /main.php              a level form: 200 listed, 202 pending, 422 rejected, 429 a daily limit
//   POST /preview               the picture part "myimage": 200 paired, 202 waiting for its level, 409 taken
//   GET  /list                  the listed names by number, each and a line feed
//   GET  /levels/<name>         a listed level, byte for byte
//   GET  /levels/<name>.meta.json  its measured difficulty (Difficulty.h), once every seed is ridden
//   GET  /previews/<name>.jpg   its picture (image/jpeg)
//   GET  /keyed/<name>          the level as the keyed level file
// Every 4xx carries a one-line reason, also logged; request names are looked up in the
// catalogue's listing, never joined into a path. One line on standard output per request.
#include <functional>
#include <memory>
#include <string>

#include "common/CustomLevel.h"
#include "platform/core/Result.h"
#include "server/levelpool/Catalogue.h"

namespace httplib {
class Server;
}

namespace velvane::levelpool {

class Verifier;

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8082; // 0: a free one
    std::string tlsCert, tlsKey;
    Limits limits;
    double verifyWaitSeconds = 20;
    bool verifying = true; // false: uploads answer 202 at once
    bool logRequests = true;
};

class PoolServer {
public:
    PoolServer(Catalogue& catalogue, const PoolFiles& files, Verifier* verifier, ServeOptions options);
    ~PoolServer();
    PoolServer(const PoolServer&) = delete;
    PoolServer& operator=(const PoolServer&) = delete;

    // The port bound.
    vv::Result<int> bind();
    // Serves until stop().
    void serve();
    void stop();

private:
    class FileCache;
    void routes();

    Catalogue& m_catalogue;
    const PoolFiles& m_files;
    Verifier* m_verifier;
    ServeOptions m_options;
    std::unique_ptr<FileCache> m_cache;
    std::unique_ptr<httplib::Server> m_server;
};

// The keyed level file of a level text: "ModulesCount" and "module<i>", "pos_module<i>",
// "rot_module<i>" for each module.
std::string keyedJson(const common::CustomLevel& level);

// One line on standard output, flushed, whole even when threads write at once.
void logLine(const std::string& text);

} // namespace velvane::levelpool
