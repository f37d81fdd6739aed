/*
 * Runs the catalogue's SQL on a PostgreSQL server through libpq. openPostgres hands out a
 * connected object that owns its PGconn. script sends text without parameters, and beginWrite,
 * commit and rollback go through it; query binds text parameters and copies the rows out. Failures
 * come back as a one-line reason that begins with "postgresql: ".
 */
#include <libpq-fe.h>

#include "server/levelpool/Sql.h"

namespace velvane::levelpool {
namespace {

std::string firstLine(const char* text) {
    std::string s = text ? text : "";
    if (const auto end = s.find('\n'); end != std::string::npos) s.resize(end);
    return "postgresql: " + s;
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(PGconn* connection) : m_pg(connection) {}
    ~PostgresConnection() override { PQfinish(m_pg); }

    vv::Result<void> script(const std::string& sql) override {
        PGresult* result = PQexec(m_pg, sql.c_str());
        // A null result reads as a fatal error here, so a PQexec that ran out of memory needs no
        // check of its own.
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return {};
        // The message belongs to the connection, so it outlives the PQclear above.
        return vv::fail(firstLine(PQerrorMessage(m_pg)));
    }

    vv::Result<std::vector<SqlRow>> query(const std::string& sql, const std::vector<std::string>& params) override {
        // These pointers borrow from params, which outlives the call.
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        // Null types let the server infer them; the final 0 asks for results as text.
        PGresult* result = PQexecParams(m_pg, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                        nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(result);
            return vv::fail(firstLine(PQerrorMessage(m_pg)));
        }
        std::vector<SqlRow> rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            SqlRow row;
            for (int c = 0; c < PQnfields(result); ++c)
                row.emplace_back(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c)));
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    vv::Result<void> beginWrite() override { return script("BEGIN"); }

private:
    PGconn* m_pg;
};

} // namespace

vv::Result<std::unique_ptr<SqlConnection>> openPostgres(const std::string& conninfo) {
    PGconn* connection = PQconnectdb(conninfo.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq gives an object even when connecting fails; the reason is copied before PQfinish
        // frees it.
        std::string reason = firstLine(PQerrorMessage(connection));
        PQfinish(connection);
        return vv::fail(reason);
    }
    PGresult* quiet = PQexec(connection, "SET client_min_messages = warning");
    PQclear(quiet);
    return std::unique_ptr<SqlConnection>(std::make_unique<PostgresConnection>(connection));
}

} // namespace velvane::levelpool
