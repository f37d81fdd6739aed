#pragma once
// The persistent key-value store of settings: one SQLite file "prefs.db" in a folder, values
// of type int, float or string. Main thread only.
//
// Writes are visible at once and each one is committed on its own (WAL journal), so a killed
// process keeps every write that returned; flush() additionally syncs the file to the disk.
// A file that is not a usable store at open (garbage, failed check, a directory, unreadable)
// is moved aside to "prefs.db.corrupt-<unix time>" with its -wal/-shm, one line is logged,
// and the store starts empty. A disk that fails to read, or is full, fails open() instead and
// leaves the file where it is.
//
// Reads of a key stored with another type: int and float convert into each other (a float read
// as int truncates toward zero, saturating at the int range); a string key read as a number,
// or a number read as a string, yields the default.
#include "platform/storage/StoreValue.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vv {

class SettingsStore {
public:
    static constexpr const char* FileName = "prefs.db";

    // Creates the folder when needed. Fails only when no usable store can be made there.
    static OpenResult<SettingsStore> open(const std::filesystem::path& folder);
    // A store held in memory for this run only, for when no folder can hold the file; path()
    // is empty. Out of memory is the only way it can fail, and that asserts.
    static std::unique_ptr<SettingsStore> inMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    // Return false when the database refused the write. The first failure logs a line; more
    // in a row (a disk that stays full) log nothing until a change succeeds again. The same
    // holds for flush() on its own.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);
    bool deleteAll();
    // Makes every write so far survive a power loss, not only a crash of the process.
    bool flush();

    // Every key with its typed value, sorted by key.
    std::vector<std::pair<std::string, StoreValue>> entries() const;

    const std::filesystem::path& path() const { return m_path; }

private:
    SettingsStore(sqlite3* db, std::filesystem::path path);
    bool prepare();
    bool write(std::string_view key, const StoreValue& value);
    bool readRaw(std::string_view key, StoreValue& out) const;
    bool run(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool succeeded(bool ok, bool& failing, std::string_view what);

    sqlite3* m_db;
    std::filesystem::path m_path;
    sqlite3_stmt* m_select = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_selectAll = nullptr;
    // The last change, or flush, failed: the next failure of its kind is not logged again.
    bool m_writesFailing = false;
    bool m_flushesFailing = false;
};

} // namespace vv
