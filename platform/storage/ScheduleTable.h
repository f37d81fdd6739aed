#pragma once
// The local notifications' channels and schedule, in tables of their own beside the stored
// settings in prefs.db (a profile reset, which empties the settings, leaves them). Ids come
// from the database and are never used twice, cancelled or not. A row that does not decode is
// skipped with one line and left where it is. Main thread only.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/ScheduleRow.h"

struct sqlite3;

namespace vv {

struct ChannelRow {
    std::string id, name, description;
    int importance = 3;
};

class ScheduleTable {
public:
    // An empty file opens a table held in memory for this run. Fails with the reason.
    static std::unique_ptr<ScheduleTable> open(const std::string& file, std::string& reason);
    ~ScheduleTable();
    ScheduleTable(const ScheduleTable&) = delete;
    ScheduleTable& operator=(const ScheduleTable&) = delete;

    bool putChannel(const ChannelRow& channel);
    std::optional<ChannelRow> channel(const std::string& id) const;
    // The new row's id, or 0 when the database refused it.
    long long add(const ScheduleRow& row);
    bool setStatus(long long id, ScheduleRow::Status status);
    bool remove(long long id);
    bool removeAll();
    std::optional<ScheduleRow> find(long long id) const;
    // Every row that decodes, by id.
    std::vector<ScheduleRow> rows() const;

private:
    explicit ScheduleTable(sqlite3* db) : m_db(db) {}
    bool exec(const char* sql, std::string_view what) const;
    sqlite3* m_db;
    // Rows that did not decode, said once each.
    mutable std::set<std::string> m_reported;
};

} // namespace vv
