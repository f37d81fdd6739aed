#pragma once
// A few libpq connections to one database, shared by the request threads: take() lends one
// that no other thread holds, opening another (up to `most`) when all are busy and waiting
// for one to come back beyond that (or once the server refuses another). A lent connection
// that dropped is reset before use.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

struct pg_conn;

namespace velvane::rating {

class PostgresConnections {
public:
    // Takes `first`, already connected; the others open with the same conninfo.
    PostgresConnections(std::string conninfo, pg_conn* first, size_t most);
    ~PostgresConnections();
    PostgresConnections(const PostgresConnections&) = delete;
    PostgresConnections& operator=(const PostgresConnections&) = delete;

    class Lease {
    public:
        Lease(PostgresConnections& owner, pg_conn* db) : m_owner(owner), m_db(db) {}
        ~Lease() { m_owner.giveBack(m_db); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        pg_conn* get() const { return m_db; }

    private:
        PostgresConnections& m_owner;
        pg_conn* m_db;
    };
    Lease take();

    size_t opened() const;

private:
    void giveBack(pg_conn* db);

    const std::string m_conninfo;
    size_t m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<pg_conn*> m_all;
    std::vector<pg_conn*> m_free;
    size_t m_opening = 0;
};

} // namespace velvane::rating
