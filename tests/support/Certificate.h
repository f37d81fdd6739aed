#pragma once
// A self-signed certificate for 127.0.0.1 and its key, made by the openssl tool in a fresh
// folder; made says whether that worked.
#include <cstdlib>
#include <string>

#include "tests/platform/storage/TestFolder.h"

namespace vv::test {

struct Certificate {
    TestFolder folder;
    std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    bool made = std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                             "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                             " 2>/dev/null")
                                .c_str()) == 0;
};

} // namespace vv::test
