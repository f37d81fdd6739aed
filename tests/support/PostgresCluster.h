#pragma once
// A throwaway PostgreSQL cluster in a fresh temporary folder: initdb, then the server on a
// port of its own that listens only on a socket in that folder (as the postgres user when we
// run as root), stopped and removed when it goes. skipReason() says in one line why there is
// none (no server programs installed, initdb or start failed); database() makes an empty
// database and gives its connection string.
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/platform/storage/TestFolder.h"
#include "tests/support/Command.h"
#include "tests/support/FreePort.h"

namespace vv::test {

class PostgresCluster {
public:
    PostgresCluster() {
        const Outcome bin = runCommand("ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1");
        m_bin = bin.output.substr(0, bin.output.find('\n'));
        if (m_bin.empty() || !std::filesystem::exists(m_bin + "/initdb")) {
            m_skip = "no PostgreSQL server programs (install postgresql)";
            return;
        }
        if (::geteuid() == 0) {
            const passwd* pg = ::getpwnam("postgres");
            if (!pg) {
                m_skip = "running as root and there is no postgres user";
                return;
            }
            m_as = "runuser -u postgres -- ";
            std::filesystem::permissions(m_folder.path(), std::filesystem::perms::all);
            if (::chown(m_folder.path().c_str(), pg->pw_uid, pg->pw_gid) != 0) {
                m_skip = "cannot hand the cluster folder to postgres";
                return;
            }
        }
        m_port = freePort();
        const std::string data = (m_folder / "data").string(), socket = m_folder.path().string();
        const Outcome init = runCommand(m_as + m_bin + "/initdb -D " + data + " -A trust -U rating -E UTF8 --no-sync 2>&1");
        if (init.code != 0) {
            m_skip = "initdb failed: " + firstLine(init.output);
            return;
        }
        const Outcome start = runCommand(m_as + m_bin + "/pg_ctl -D " + data + " -l " + (m_folder / "log").string() +
                                         " -w -o \"-k " + socket + " -p " + std::to_string(m_port) +
                                         " -c listen_addresses= -c fsync=off\" start 2>&1");
        if (start.code != 0) {
            m_skip = "the PostgreSQL server did not start: " + firstLine(start.output);
            return;
        }
        m_running = true;
    }
    ~PostgresCluster() {
        if (m_running) runCommand(m_as + m_bin + "/pg_ctl -D " + (m_folder / "data").string() + " -m immediate stop >/dev/null 2>&1");
    }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    const std::string& skipReason() const { return m_skip; }

    // A new empty database; its connection string, or "" when it could not be made.
    std::string database() {
        const std::string name = "db" + std::to_string(++m_databases);
        const std::string where = "host=" + m_folder.path().string() + " port=" + std::to_string(m_port) + " user=rating";
        const Outcome made = runCommand(m_as + m_bin + "/createdb -h " + m_folder.path().string() + " -p " +
                                        std::to_string(m_port) + " -U rating " + name + " 2>&1");
        return made.code == 0 ? where + " dbname=" + name : "";
    }

private:
    static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    TestFolder m_folder;
    std::string m_bin, m_as, m_skip;
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
};

} // namespace vv::test
