#pragma once
// One connection to the catalogue's database, the same calls for SQLite and PostgreSQL:
// statements take their parameters as text ($1, $2, ... in both engines) and give rows of text
// (NULL reads as ""). beginWrite() starts a transaction that writes: SQLite's BEGIN IMMEDIATE
// takes the write lock at once; PostgreSQL's BEGIN leaves the locking to the rows updated.
// A connection is used by one thread at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace velvane::levelpool {

using SqlRow = std::vector<std::string>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Several statements without parameters, such as a schema.
    virtual vv::Result<void> script(const std::string& sql) = 0;
    virtual vv::Result<std::vector<SqlRow>> query(const std::string& sql, const std::vector<std::string>& params = {}) = 0;
    virtual vv::Result<void> beginWrite() = 0;
    virtual vv::Result<void> commit() { return script("COMMIT"); }
    virtual void rollback() { (void)script("ROLLBACK"); }
};

// A file, created with WAL journalling when missing. Writers of this process take turns before
// BEGIN IMMEDIATE (SQLite's busy wait is no queue: under load some would wait for ever); another
// process's writer is waited for up to 10 s.
vv::Result<std::unique_ptr<SqlConnection>> openSqlite(const std::string& path);
// A libpq connection string or URI ("postgresql://user@host:port/db").
vv::Result<std::unique_ptr<SqlConnection>> openPostgres(const std::string& conninfo);

} // namespace velvane::levelpool
