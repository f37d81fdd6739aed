/*
 * Keeps notification channels and scheduled notifications in two SQLite tables. open() makes the
 * connection and the tables, and the object holds that connection until it is destroyed. The row
 * operations build a Statement, bind, step and let it finalize on return, so no prepared statement
 * outlives its call. Notifications pass between the table and ScheduleRow as arrays of text
 * fields, which ties the column order in the SQL to the field order. A stored row that does not
 * decode is left out instead of failing the whole read.
 */
#include "platform/storage/ScheduleTable.h"

#include <sqlite3.h>

#include "platform/core/Log.h"

namespace vv {
namespace {

// How long SQLite keeps retrying when another connection holds the lock, before a call fails as
// busy.
constexpr int kBusyTimeoutMs = 2000;

// AUTOINCREMENT keeps the ids of deleted rows from being handed out again, even after removeAll(),
// so an old id cannot come to mean another notification.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS notification_channels(id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL,"
    " importance INTEGER NOT NULL, description TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT, title TEXT,"
    " text TEXT, small_icon TEXT, large_icon TEXT, fire TEXT, status TEXT)";

// One statement, finalized when it goes.
class Statement {
public:
    // A failed prepare leaves m_s null; bind() then does nothing and step() reports an error, so
    // callers need to check just the result of step(). The column readers have no such guard and
    // are for use after SQLITE_ROW.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_s, nullptr); }
    ~Statement() { sqlite3_finalize(m_s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return m_s != nullptr; }
    Statement& bind(int at, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before the step.
        if (m_s) sqlite3_bind_text(m_s, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int at, long long value) {
        if (m_s) sqlite3_bind_int64(m_s, at, value);
        return *this;
    }
    int step() { return m_s ? sqlite3_step(m_s) : SQLITE_ERROR; }
    // Text of a column; a NULL or a number reads as its text form.
    std::string text(int column) const {
        // The text is fetched before its size, because this call may convert the value and the
        // byte count must be that of the converted form.
        const auto* t = sqlite3_column_text(m_s, column);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(m_s, column)))
                 : std::string();
    }
    long long integer(int column) const { return sqlite3_column_int64(m_s, column); }

private:
    sqlite3_stmt* m_s = nullptr;
};

std::optional<ScheduleRow> readRow(Statement& s, std::set<std::string>& reported) {
    std::array<std::string, ScheduleRow::kFields> fields;
    for (int i = 0; i < static_cast<int>(ScheduleRow::kFields); ++i) fields[static_cast<size_t>(i)] = s.text(i);
    auto row = ScheduleRow::decode(fields);
    // The insert succeeds just the first time an id is seen, so a bad row with id 7 is logged once
    // however often the table is read.
    if (!row && reported.insert(fields[0]).second) log::warning("notifications: the stored row " + fields[0] + " is not a notification; it is skipped");
    return row;
}

// readRow() takes columns by position, so this order must match the fields that decode() expects,
// id first.
constexpr const char* kSelectRows =
    "SELECT id, channel, title, text, small_icon, large_icon, fire, status FROM notifications";

} // namespace

std::unique_ptr<ScheduleTable> ScheduleTable::open(const std::string& file, std::string& reason) {
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so a table must not be used by two
    // threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null when SQLite could not allocate one, and then the code alone gives the text.
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<ScheduleTable>(new ScheduleTable(db));
}

ScheduleTable::~ScheduleTable() { sqlite3_close(m_db); }

// The text in what completes "cannot ...", so pass a verb phrase.
bool ScheduleTable::exec(const char* sql, std::string_view what) const {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::warning("notifications: cannot " + std::string(what) + ": " + sqlite3_errmsg(m_db));
    return false;
}

bool ScheduleTable::putChannel(const ChannelRow& c) {
    // A channel whose id is already stored is replaced as a whole, not merged.
    Statement s(m_db, "INSERT OR REPLACE INTO notification_channels(id, name, importance, description) VALUES(?1, ?2, ?3, ?4)");
    return s.bind(1, c.id).bind(2, c.name).bind(3, static_cast<long long>(c.importance)).bind(4, c.description).step() ==
           SQLITE_DONE;
}

std::optional<ChannelRow> ScheduleTable::channel(const std::string& id) const {
    Statement s(m_db, "SELECT id, name, importance, description FROM notification_channels WHERE id = ?1");
    if (s.bind(1, id).step() != SQLITE_ROW) return std::nullopt;
    // ChannelRow takes the description before the importance, hence columns 0, 1, 3, 2.
    return ChannelRow{s.text(0), s.text(1), s.text(3), static_cast<int>(s.integer(2))};
}

// Returns the new row's id, or 0 on failure; generated ids start at 1, so the two cannot be
// confused.
long long ScheduleTable::add(const ScheduleRow& row) {
    const auto f = row.encode();
    Statement s(m_db, "INSERT INTO notifications(channel, title, text, small_icon, large_icon, fire, status)"
                      " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // Field 0 is the id, which the table assigns. Skipping it makes field i match parameter i:
    // channel goes to ?1, status to ?7.
    for (int i = 1; i < static_cast<int>(ScheduleRow::kFields); ++i) s.bind(i, f[static_cast<size_t>(i)]);
    if (s.step() != SQLITE_DONE) {
        log::warning(std::string("notifications: cannot schedule: ") + sqlite3_errmsg(m_db));
        return 0;
    }
    return sqlite3_last_insert_rowid(m_db);
}

bool ScheduleTable::setStatus(long long id, ScheduleRow::Status status) {
    Statement s(m_db, "UPDATE notifications SET status = ?1 WHERE id = ?2");
    // An update that matches no row also ends in SQLITE_DONE, so true does not prove that the id
    // exists.
    return s.bind(1, std::string(ScheduleRow::statusName(status))).bind(2, id).step() == SQLITE_DONE;
}

bool ScheduleTable::remove(long long id) {
    Statement s(m_db, "DELETE FROM notifications WHERE id = ?1");
    return s.bind(1, id).step() == SQLITE_DONE;
}

bool ScheduleTable::removeAll() { return exec("DELETE FROM notifications", "cancel every notification"); }

std::optional<ScheduleRow> ScheduleTable::find(long long id) const {
    Statement s(m_db, (std::string(kSelectRows) + " WHERE id = ?1").c_str());
    if (s.bind(1, id).step() != SQLITE_ROW) return std::nullopt;
    // A row that does not decode gives the same empty result as a missing one.
    return readRow(s, m_reported);
}

std::vector<ScheduleRow> ScheduleTable::rows() const {
    std::vector<ScheduleRow> out;
    // Ids grow with each insert, so this is the order in which the notifications were added.
    Statement s(m_db, (std::string(kSelectRows) + " ORDER BY id").c_str());
    while (s.step() == SQLITE_ROW)
        if (auto row = readRow(s, m_reported)) out.push_back(std::move(*row));
    return out;
}

} // namespace vv
