#pragma once
// A self-signed certificate and its key, made by the openssl tool in a fresh folder, for the
// name given as a subjectAltName ("IP:127.0.0.1" unless told, "DNS:localhost"); made says
// whether that worked.
#include <cstdlib>
#include <string>

#include "tests/platform/storage/TestFolder.h"

namespace vv::test {

struct Certificate {
    explicit Certificate(const std::string& name = "IP:127.0.0.1") : made(make(name)) {}

    TestFolder folder;
    std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    bool made;

private:
    bool make(const std::string& name) const {
        return std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=" +
                            name.substr(name.find(':') + 1) + " -addext subjectAltName=" + name + " -keyout " + key +
                            " -out " + cert + " 2>/dev/null")
                               .c_str()) == 0;
    }
};

} // namespace vv::test
