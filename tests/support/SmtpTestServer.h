#pragma once
// A mail server on a free port of 127.0.0.1 (tests/support/smtp_server.py on the system's own
// /usr/bin/python3 with aiosmtpd): STARTTLS required, AUTH required, a certificate from the
// openssl tool (cert() to trust it); or, made with tls false, a server that offers no TLS at
// all and takes credentials and mail in clear. skipReason() says in one line why there is none; mails()
// gives the mails it took, each "sender\nrecipients\nmessage".
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Certificate.h"
#include "tests/support/Command.h"
#include "tests/support/FreePort.h"

namespace vv::test {

class SmtpTestServer {
public:
    static constexpr const char* kUser = "game@velvane.test";
    static constexpr const char* kPassword = "mail-pa55";

    explicit SmtpTestServer(bool tls = true) {
        if (runCommand("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null").code != 0) {
            m_skip = "no aiosmtpd for /usr/bin/python3 (install python3-aiosmtpd)";
            return;
        }
        if (!m_certificate.made) {
            m_skip = "the openssl tool made no certificate";
            return;
        }
        std::filesystem::create_directories(m_certificate.folder / "mails");
        m_port = freePort();
        const char* source = std::getenv("VELVANE_SOURCE_DIR");
        const std::string script = std::string(source ? source : ".") + "/tests/support/smtp_server.py";
        const std::string keys = tls ? m_certificate.cert + " " + m_certificate.key : std::string("- -");
        const std::string command = "exec /usr/bin/python3 " + script + " " + std::to_string(m_port) + " " + keys + " " +
                                    kUser + " " + kPassword + " " +
                                    (m_certificate.folder / "mails").string() + " 2>" + (m_certificate.folder / "server.log").string();
        const Started started = startCommand(command);
        m_pid = started.pid;
        m_out = started.out;
        char line[512] = {};
        if (!m_out || !std::fgets(line, sizeof line, m_out) || std::string(line) != "ready\n")
            m_skip = std::string("the mail server did not start: ") + line;
    }
    ~SmtpTestServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_out) std::fclose(m_out);
    }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    const std::string& skipReason() const { return m_skip; }
    int port() const { return m_port; }
    const std::string& cert() const { return m_certificate.cert; }
    std::vector<std::string> mails() const {
        std::vector<std::string> out;
        for (int i = 1; std::filesystem::exists(m_certificate.folder / "mails" / (std::to_string(i) + ".eml")); ++i)
            out.push_back(readAll(m_certificate.folder / "mails" / (std::to_string(i) + ".eml")));
        return out;
    }

private:
    Certificate m_certificate;
    std::string m_skip;
    int m_port = 0;
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
};

} // namespace vv::test
