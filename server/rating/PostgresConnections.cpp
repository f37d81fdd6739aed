/*
 * Lends each connection to one thread at a time. take() prefers a free one, then opens another,
 * then waits; the Lease returns it through giveBack(), which wakes one waiter. Leases must end
 * before the pool does.
 */
#include "server/rating/PostgresConnections.h"

#include <libpq-fe.h>

namespace velvane::rating {

PostgresConnections::PostgresConnections(std::string conninfo, pg_conn* first, size_t most)
    : m_conninfo(std::move(conninfo)), m_limit(most < 1 ? 1 : most), m_all{first}, m_free{first} {}

PostgresConnections::~PostgresConnections() {
    for (pg_conn* db : m_all) PQfinish(db);
}

PostgresConnections::Lease PostgresConnections::take() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_free.empty()) {
            pg_conn* db = m_free.back();
            m_free.pop_back();
            lock.unlock();
            if (PQstatus(db) != CONNECTION_OK) PQreset(db);
            return Lease(*this, db);
        }
        if (m_all.size() + m_opening < m_limit) {
            // Counts the connection being opened while the lock is released, so that parallel
            // callers cannot pass the limit together.
            ++m_opening;
            lock.unlock();
            pg_conn* db = PQconnectdb(m_conninfo.c_str());
            lock.lock();
            --m_opening;
            if (db && PQstatus(db) == CONNECTION_OK) {
                m_all.push_back(db);
                return Lease(*this, db);
            }
            // The server refuses more (max_connections, say): do with the ones there are.
            PQfinish(db);
            // With 3 open and none opening, the limit drops from 8 to 3 and later callers wait.
            m_limit = m_all.size() + m_opening;
            continue;
        }
        m_returned.wait(lock, [&] { return !m_free.empty(); });
    }
}

size_t PostgresConnections::opened() const {
    std::lock_guard lock(m_mutex);
    return m_all.size();
}

void PostgresConnections::giveBack(pg_conn* db) {
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(db);
    }
    m_returned.notify_one();
}

} // namespace velvane::rating
