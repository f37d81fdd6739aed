/*
 * Keeps typed settings in one SQLite table and replaces a settings file that cannot serve. open()
 * checks an existing file, moves an unusable one aside and builds an empty one in its place; a
 * trouble that may pass, such as a lock or a full disk, is returned as an error and the file stays
 * put. Five statements are prepared once and shared by the later calls, so each call has to reset
 * its statement when done, and a store belongs to one thread at a time, even for const reads.
 * Values are stored beside a type tag that decides how they are read back.
 */
#include "platform/storage/SettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

namespace vv {
namespace fs = std::filesystem;

namespace {

constexpr int BusyTimeoutMs = 2000;
constexpr const char* CreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
// SQLite names its side files by adding these to the database's full name. Clearing or moving a
// database has to cover them too, as a journal is meaningful just beside its own file.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

// Decides what open() does: Corrupt has the file moved aside and replaced, Failed makes open()
// give up and leave it alone.
enum class Check { Ok, Corrupt, Failed };

// db is set just when check is Ok, and whoever receives the probe then has to close it or pass it
// on.
struct Probe {
    Check check = Check::Ok;
    std::string reason;
    sqlite3* db = nullptr;
};

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    // Appends to the file name itself: "a.db" becomes "a.db-wal", where the / operator would give
    // a child path.
    result += std::string(suffix);
    return result;
}

// Busy, a failing or full disk, or no memory are troubles of this run, not of the file: it
// must stay where it is. Everything else means the file cannot serve as the store.
Check classify(int rc) {
    // The low byte holds the primary code. SQLITE_IOERR_READ is 266, which is 10 + 256, so it is
    // reduced to 10, SQLITE_IOERR, and counts as Failed.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
        return Check::Failed;
    default:
        return Check::Corrupt;
    }
}

// The check reports a page it could not fetch as "unable to get the page. error code=N";
// the first such code, or 0.
int fetchError(const std::string& verdict) {
    constexpr std::string_view Fetch = "error code=";
    const size_t at = verdict.find(Fetch);
    // For "... error code=266" this gives 266; atoi stops at the first character that is not a
    // digit, so text after the number does no harm.
    return at == std::string::npos ? 0 : std::atoi(verdict.c_str() + at + Fetch.size());
}

// The check's verdict spans lines; a log line must not.
std::string oneLine(std::string text) {
    // Turns "a\nb" into "a; b". The search resumes at the replaced spot, which no longer holds a
    // line break, so the loop moves on.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
    return text;
}

// Takes over db and closes it, so callers must return at once and not touch it again. The message
// is copied first because it belongs to the connection.
Probe fail(sqlite3* db, int rc, std::string_view what) {
    Probe probe;
    probe.check = classify(rc);
    probe.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return probe;
}

// Opens an existing file and proves it is a usable store: a readable, writable database that
// passes the quick check and holds (or can hold) the prefs table.
Probe openExisting(const fs::path& path) {
    std::error_code ec;
    // Does not follow links, so a symbolic link is judged unfit even if it points to a good
    // database; moving it aside then moves the link and not its target.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::is_regular_file(status)) return {Check::Corrupt, "not a regular file", nullptr};
    // SQLite would accept an empty file as a new database, so this case has to be caught here.
    if (fs::file_size(path, ec) == 0 && !ec) return {Check::Corrupt, "empty file", nullptr};

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot open");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    // SQLite may fall back to a read-only connection when the file cannot be written, so a
    // successful open is not enough. classify() puts SQLITE_READONLY under Corrupt, and such a
    // file is set aside.
    if (sqlite3_db_readonly(db, "main") == 1) return fail(db, SQLITE_READONLY, "not writable");

    // Look before changing anything: a file that is not ours must go aside as it was found.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot read");
    // A sound database gives a single row "ok", others give rows that describe damage, so the
    // first row is enough. If no row comes, the verdict stays empty and counts as damage.
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(db, rc, "quick check failed");
    if (verdict != "ok") {
        sqlite3_close_v2(db);
        // A disk that failed to read a page says nothing about the file.
        if (const int code = fetchError(verdict); code != 0 && classify(code) == Check::Failed)
            return {Check::Failed, std::string("cannot read: ") + sqlite3_errstr(code), nullptr};
        return {Check::Corrupt, "quick check failed: " + oneLine(verdict), nullptr};
    }
    // LIMIT 0 reads no rows but still has SQLite resolve the table and its three columns. If that
    // fails and the table exists, its layout is wrong; if there is no table, the code goes on and
    // creates it below.
    if (sqlite3_exec(db, "SELECT key, type, value FROM prefs LIMIT 0", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the next call on the connection, which would replace the message.
        const std::string why = sqlite3_errmsg(db);
        const bool tableExists = sqlite3_table_column_metadata(db, "main", "prefs", nullptr, nullptr, nullptr, nullptr,
                                                               nullptr, nullptr) == SQLITE_OK;
        if (tableExists) {
            sqlite3_close_v2(db);
            return {Check::Corrupt, "unexpected table layout: " + why, nullptr};
        }
    }

    // These come after the checks because switching the journal changes the file. The WAL mode is
    // kept in the database, but synchronous belongs to the connection and must be set at each
    // open.
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot switch journal");
    rc = sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(db, rc, "cannot create table");
    return {Check::Ok, "", db};
}

// Builds the empty store under a temporary name and renames it into place, so that a crash
// at any moment leaves either no file or a complete one.
std::string createFresh(const fs::path& path) {
    // In the same folder as the final file, so the rename stays within one file system.
    const fs::path temp = withSuffix(path, ".new");
    std::error_code ec;
    // A file left by an interrupted attempt would otherwise be opened and reused.
    fs::remove(temp, ec);
    for (const char* companion : Companions) {
        fs::remove(withSuffix(temp, companion), ec);
        // Left behind without their database they belong to nothing; a new file must not replay them.
        fs::remove(withSuffix(path, companion), ec);
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    std::string error;
    if (rc != SQLITE_OK) error = std::string("cannot create ") + temp.string() + ": " + sqlite3_errmsg(db);
    // Has to come before the rename: closing the last connection moves the journal's contents into
    // the database and removes the side files, so a single file holds everything.
    sqlite3_close_v2(db);
    if (!error.empty()) return error;

    fs::rename(temp, path, ec);
    if (ec) return "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message();
    return {};
}

// Moves the file and its companions to "<name>.corrupt-<unix time>"; returns the new name,
// or an empty path when the file could not be moved.
fs::path moveAside(const fs::path& path, std::string& error) {
    const fs::path base = withSuffix(path, ".corrupt-" + std::to_string(std::time(nullptr)));
    fs::path target = base;
    std::error_code ec;
    // Two moves within the same second need different names: after ".corrupt-1000" come
    // ".corrupt-1000.1" and ".corrupt-1000.2". The number is added to base, not to the last try,
    // so suffixes do not pile up.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = withSuffix(base, "." + std::to_string(n));

    // The database goes first: if it cannot be moved, its side files are still in place beside it.
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot move " + path.string() + " aside: " + ec.message();
        return {};
    }
    for (const char* companion : Companions) {
        const fs::path from = withSuffix(path, companion);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, withSuffix(target, companion), ec);
        // A companion that cannot be moved is deleted, since it must not stay next to the new
        // database. ec now holds the outcome of the deletion, so just a failure of both steps is
        // reported.
        if (ec) fs::remove_all(from, ec);
        if (ec) {
            error = "cannot move " + from.string() + " aside: " + ec.message();
            return {};
        }
    }
    return target;
}

// Resets a statement when the call that used it returns, whatever the outcome.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        // A statement left standing on a row keeps its read transaction open, which would hold
        // back checkpoints and fail the next bind on it.
        sqlite3_reset(statement);
        // Drops the pointers to the caller's text that bindText() left in the statement.
        sqlite3_clear_bindings(statement);
    }
};

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The text must live until the
// statement is reset, which holds because callers bind and step within one call under ResetOnExit.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int floatToInt(float value) {
    if (std::isnan(value)) return 0;
    // The largest int, 2147483647, becomes 2147483648 as a float, so >= is needed to catch that
    // value. The next lower float, 2147483520, fits. Converting a float outside the range of int
    // is undefined, hence the limits before the cast, which drops the fraction: -2.7 gives -2.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

OpenResult<SettingsStore> SettingsStore::open(const fs::path& folder) {
    OpenResult<SettingsStore> result;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        result.error = "cannot create settings folder " + folder.string() + (ec ? ": " + ec.message() : "");
        return result;
    }

    const fs::path path = folder / FileName;
    Probe probe;
    // Asks about the entry itself, so a link whose target is gone still counts as present and is
    // moved aside instead of being overlooked.
    if (fs::exists(fs::symlink_status(path, ec))) {
        probe = openExisting(path);
        if (probe.check == Check::Failed) {
            result.error = "cannot open settings file " + path.string() + ": " + probe.reason;
            return result;
        }
        if (probe.check == Check::Corrupt) {
            const fs::path aside = moveAside(path, result.error);
            // On failure moveAside() has already put the reason in result.error.
            if (aside.empty()) return result;
            log::warning("Settings file " + path.string() + " is unusable (" + probe.reason + "); moved it to " +
                         aside.string() + " and started with empty settings");
        }
    }
    // Reached without a connection in two cases: there was no file, or it has just been moved
    // aside.
    if (probe.db == nullptr) {
        result.error = createFresh(path);
        if (!result.error.empty()) return result;
        // createFresh() closes its own connection, so the new file is opened here through the same
        // checks and gets the same timeout and journal settings as an old one.
        probe = openExisting(path);
        if (probe.check != Check::Ok) {
            result.error = "cannot open new settings file " + path.string() + ": " + probe.reason;
            return result;
        }
    }

    // From here the store owns the connection, so returning early closes it.
    std::unique_ptr<SettingsStore> store(new SettingsStore(probe.db, path));
    if (!store->prepare()) {
        result.error = "cannot prepare settings queries on " + path.string() + ": " + sqlite3_errmsg(probe.db);
        return result;
    }
    result.store = std::move(store);
    return result;
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, CreateTable, nullptr, nullptr, nullptr);
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, {}));
    [[maybe_unused]] const bool prepared = rc == SQLITE_OK && store->prepare();
    assert(prepared && "no memory for an in-memory settings store");
    return store;
}

SettingsStore::SettingsStore(sqlite3* db, fs::path path) : m_db(db), m_path(std::move(path)) {}

SettingsStore::~SettingsStore() {
    // Statements go before the connection. Finalizing a null statement does nothing.
    for (sqlite3_stmt* statement : {m_select, m_upsert, m_delete, m_deleteAll, m_selectAll}) sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

bool SettingsStore::prepare() {
    const auto make = [this](const char* sql, sqlite3_stmt*& out) {
        return sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK;
    };
    // The chain stops at the first failure, so the connection's message read by open() is about
    // the statement that failed.
    return make("SELECT type, value FROM prefs WHERE key = ?1", m_select) &&
           make("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", m_upsert) &&
           make("DELETE FROM prefs WHERE key = ?1", m_delete) && make("DELETE FROM prefs", m_deleteAll) &&
           make("SELECT key, type, value FROM prefs ORDER BY key", m_selectAll);
}

// The caller binds first and holds a ResetOnExit, so the statement is still unreset when the error
// message is read.
bool SettingsStore::run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(statement);
    return succeeded(rc == SQLITE_DONE || rc == SQLITE_ROW, m_writesFailing, std::string(what) + std::string(key));
}

bool SettingsStore::succeeded(bool ok, bool& failing, std::string_view what) {
    // Logs just the first failure in a row: fail, fail, success, fail gives two warnings. Writes
    // and flushes pass separate flags, so a write that works does not make a lasting flush failure
    // log again. Call it right after the SQLite call, before another one replaces the message.
    if (!ok && !failing) log::warning("Settings store: " + std::string(what) + " failed: " + sqlite3_errmsg(m_db));
    failing = !ok;
    return ok;
}

namespace {

// Reads the current row's (type, value) columns starting at column `first`.
bool readTyped(sqlite3_stmt* statement, int first, StoreValue& out) {
    const unsigned char* typeText = sqlite3_column_text(statement, first);
    const std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    const int valueColumn = first + 1;
    if (type == "int") {
        out = static_cast<int>(sqlite3_column_int64(statement, valueColumn));
    } else if (type == "float") {
        // SQLite keeps a NaN as NULL.
        out = sqlite3_column_type(statement, valueColumn) == SQLITE_NULL
                  ? std::numeric_limits<float>::quiet_NaN()
                  : static_cast<float>(sqlite3_column_double(statement, valueColumn));
    } else if (type == "string") {
        const unsigned char* text = sqlite3_column_text(statement, valueColumn);
        // Asked for after the text, so that it is the length of that text form; using it keeps
        // zero bytes inside a string.
        const int size = sqlite3_column_bytes(statement, valueColumn);
        out = text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
    } else {
        // With an unknown tag the row is treated as if the key were not there.
        return false;
    }
    return true;
}

} // namespace

// False covers a missing key, an unknown tag and a failed read; just the last is logged. The value
// is copied into out before the statement is reset, as SQLite's own pointers end there.
bool SettingsStore::readRaw(std::string_view key, StoreValue& out) const {
    ResetOnExit reset{m_select};
    bindText(m_select, 1, key);
    const int rc = sqlite3_step(m_select);
    if (rc == SQLITE_ROW) return readTyped(m_select, 0, out);
    if (rc != SQLITE_DONE) log::warning("Settings store: read of " + std::string(key) + " failed: " + sqlite3_errmsg(m_db));
    return false;
}

int SettingsStore::getInt(std::string_view key, int def) const {
    StoreValue value;
    if (!readRaw(key, value)) return def;
    if (const int* i = std::get_if<int>(&value)) return *i;
    // Numbers convert between the two numeric types, so a stored 2.9 reads as 2. A stored string
    // is not parsed: "5" gives def.
    if (const float* f = std::get_if<float>(&value)) return floatToInt(*f);
    return def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    StoreValue value;
    if (!readRaw(key, value)) return def;
    if (const float* f = std::get_if<float>(&value)) return *f;
    if (const int* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    return def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    StoreValue value;
    if (readRaw(key, value)) {
        if (std::string* s = std::get_if<std::string>(&value)) return std::move(*s);
    }
    // Numbers are not turned into text, so a key holding an int or a float also ends here.
    return std::string(def);
}

// Replaces the whole row, tag included, so a key that held an int can become a string.
bool SettingsStore::write(std::string_view key, const StoreValue& value) {
    ResetOnExit reset{m_upsert};
    bindText(m_upsert, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
        bindText(m_upsert, 2, "int");
        sqlite3_bind_int64(m_upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        bindText(m_upsert, 2, "float");
        // Widening a float to double loses nothing, so the same value comes back. A NaN is stored
        // as NULL, which readTyped() turns back into NaN.
        sqlite3_bind_double(m_upsert, 3, static_cast<double>(*f));
    } else {
        bindText(m_upsert, 2, "string");
        // What is left must be a string; a further alternative in StoreValue would need its own
        // branch and tag, here and in readTyped().
        bindText(m_upsert, 3, std::get<std::string>(value));
    }
    return run(m_upsert, "write of ", key);
}

bool SettingsStore::setInt(std::string_view key, int value) { return write(key, value); }
bool SettingsStore::setFloat(std::string_view key, float value) { return write(key, value); }
bool SettingsStore::setString(std::string_view key, std::string_view value) { return write(key, std::string(value)); }

bool SettingsStore::hasKey(std::string_view key) const {
    StoreValue value;
    // Goes by what the getters can read, so a row with an unknown tag counts as missing.
    return readRaw(key, value);
}

bool SettingsStore::deleteKey(std::string_view key) {
    ResetOnExit reset{m_delete};
    bindText(m_delete, 1, key);
    // Deleting a key that is not stored also succeeds.
    return run(m_delete, "delete of ", key);
}

bool SettingsStore::deleteAll() {
    ResetOnExit reset{m_deleteAll};
    return run(m_deleteAll, "delete of all keys", "");
}

// With synchronous=NORMAL a finished write may still be unsynced in the journal, so call this when
// settings should outlast a power loss.
bool SettingsStore::flush() {
    // A checkpoint syncs the journal and then the database file.
    return succeeded(sqlite3_exec(m_db, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr) == SQLITE_OK, m_flushesFailing,
                     "flush");
}

std::vector<std::pair<std::string, StoreValue>> SettingsStore::entries() const {
    std::vector<std::pair<std::string, StoreValue>> result;
    ResetOnExit reset{m_selectAll};
    int rc;
    // Column pointers last just until the next step, so key and value are copied out within each
    // turn. Rows with an unknown tag are left out.
    while ((rc = sqlite3_step(m_selectAll)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(m_selectAll, 0);
        const int size = sqlite3_column_bytes(m_selectAll, 0);
        StoreValue value;
        if (key && readTyped(m_selectAll, 1, value))
            result.emplace_back(std::string(reinterpret_cast<const char*>(key), static_cast<size_t>(size)), std::move(value));
    }
    // The loop also ends on an error; the entries read up to then are still returned.
    if (rc != SQLITE_DONE) log::warning(std::string("Settings store: listing failed: ") + sqlite3_errmsg(m_db));
    return result;
}

} // namespace vv
