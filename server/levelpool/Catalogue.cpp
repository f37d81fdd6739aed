/*
 * Keeps uploaded levels and their pictures as SQL rows and pool files side by side, and works to
 * make the two agree. Callers share a fixed set of connections through leases. The two upload
 * methods work in a Transaction, put their files in place before the commit and take them back if
 * the commit fails. A level starts pending and settle moves it on; the listed ones are published
 * as a ready-made Listing that readers fetch without a connection. reconcile belongs before
 * uploads begin, since it compares one earlier scan of the files with the rows.
 */
#include "server/levelpool/Catalogue.h"

#include <chrono>
#include <ctime>
#include <set>

#include "server/levelpool/UploadCheck.h"

namespace velvane::levelpool {
namespace {

// Both engines read this: BIGINT is an integer in SQLite too.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS counters (id INTEGER PRIMARY KEY, last BIGINT NOT NULL);
INSERT INTO counters (id, last) VALUES (1, 0) ON CONFLICT DO NOTHING;
INSERT INTO counters (id, last) VALUES (2, 0) ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS levels (
  number BIGINT PRIMARY KEY,
  author TEXT NOT NULL,
  sender TEXT NOT NULL,
  claimed BIGINT NOT NULL,
  day TEXT NOT NULL,
  created BIGINT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  picture INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS levels_by_claim ON levels (sender, claimed, created);
CREATE INDEX IF NOT EXISTS levels_by_day ON levels (day, author);
CREATE INDEX IF NOT EXISTS levels_by_state ON levels (state, number);
CREATE TABLE IF NOT EXISTS waiting_pictures (
  id BIGINT PRIMARY KEY,
  sender TEXT NOT NULL,
  claimed BIGINT NOT NULL,
  created BIGINT NOT NULL
);
)";

// Indexed by the value of LevelState, so the order must follow the enum. The same words are stored
// in the state column and spelled out in the queries, so a changed name would no longer match
// existing rows.
constexpr const char* kStateNames[] = {"pending", "listed", "rejected", "aside"};

// The day that the daily limits count by, so they start afresh at midnight UTC: 86399 gives
// 1970-01-01 and 86400 gives 1970-01-02.
std::string utcDay(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// Rows come back as text. An empty field counts as 0; other text must start with a number, or
// stoll throws.
long long number(const std::string& text) { return std::stoll(text.empty() ? "0" : text); }

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(SqlConnection& db) : m_db(db) {}
    ~Transaction() {
        if (m_open) m_db.rollback();
    }
    vv::Result<void> begin() {
        auto ok = m_db.beginWrite();
        // A begin that failed leaves nothing for the destructor to roll back.
        m_open = ok.ok();
        return ok;
    }
    vv::Result<void> commit() {
        auto ok = m_db.commit();
        // After a failed commit m_open stays true, so the destructor still rolls back.
        if (ok) m_open = false;
        return ok;
    }

private:
    SqlConnection& m_db;
    bool m_open = false;
};

} // namespace

const char* stateName(LevelState state) { return kStateNames[static_cast<int>(state)]; }

// Holds one connection and gives it back when it goes out of scope. Declare it before the
// Transaction that uses it: locals die in reverse order, so the rollback runs while the connection
// is still this thread's own. The mutex is released before the notify, so the woken thread need
// not wait for it.
struct Catalogue::Lease {
    Catalogue& owner;
    SqlConnection* db;
    ~Lease() {
        {
            std::lock_guard lock(owner.m_mutex);
            owner.m_free.push_back(db);
        }
        owner.m_freed.notify_one();
    }
    SqlConnection& operator*() const { return *db; }
};

// m_all owns the connections, m_free holds plain pointers to the idle ones. The listing starts as
// an empty object, so listing() has something to return before the first refresh.
Catalogue::Catalogue(std::vector<std::unique_ptr<SqlConnection>> connections, PoolFiles& files)
    : m_all(std::move(connections)), m_files(files), m_listing(std::make_shared<Listing>()) {
    for (auto& c : m_all) m_free.push_back(c.get());
}

// Opens the connections and makes the tables through the first of them, before the others exist.
// At least one connection is needed, or the lease for the first listing would wait for ever.
vv::Result<std::unique_ptr<Catalogue>> Catalogue::open(std::function<vv::Result<std::unique_ptr<SqlConnection>>()> open,
                                                      int connections, PoolFiles& files) {
    std::vector<std::unique_ptr<SqlConnection>> all;
    for (int i = 0; i < connections; ++i) {
        auto db = open();
        if (!db) return vv::fail(db.reason());
        if (i == 0) {
            if (auto ok = (*db)->script(kSchema); !ok) return vv::fail("cannot make the catalogue: " + ok.reason());
        }
        all.push_back(std::move(*db));
    }
    std::unique_ptr<Catalogue> catalogue(new Catalogue(std::move(all), files));
    {
        auto l = catalogue->lease();
        if (auto ok = catalogue->refreshListing(*l); !ok) return vv::fail(ok.reason());
    }
    return catalogue;
}

// Blocks until a connection is idle. A thread holding a lease must not ask for a second one: with
// every connection out in that way nobody would give one back. That is why refreshListing is
// handed the caller's connection instead of leasing its own.
Catalogue::Lease Catalogue::lease() {
    std::unique_lock lock(m_mutex);
    m_freed.wait(lock, [this] { return !m_free.empty(); });
    SqlConnection* db = m_free.back();
    m_free.pop_back();
    return Lease{*this, db};
}

// The number, the limits, the pairing and the row share one transaction, so a refusal undoes them
// together. With the counter at 41 a level takes 42; if a limit then refuses it, the counter
// returns to 41 and the next level gets 42.
vv::Result<Added> Catalogue::addLevel(const NewLevel& level, const Limits& limits) {
    auto l = lease();
    SqlConnection& db = *l;
    Transaction tx(db);
    if (auto ok = tx.begin(); !ok) return vv::fail(ok.reason());
    // The counter's row lock orders every writer from here to the commit.
    auto given = db.query("UPDATE counters SET last = last + 1 WHERE id = 1 RETURNING last");
    if (!given) return vv::fail(given.reason());
    const long long n = number(given->at(0).at(0));
    const std::string day = utcDay(level.nowSeconds);
    // A limit of 0 or less switches the check off. Rejected and aside levels are not counted, so
    // they give their place back.
    if (limits.perAuthorDaily > 0) {
        // Levels without an account are counted per sender.
        auto count = db.query("SELECT COUNT(*) FROM levels WHERE day = $1 AND author = $2 AND state IN ('pending', 'listed')"
                              " AND (author <> '' OR sender = $3)",
                              {day, level.author, level.sender});
        if (!count) return vv::fail(count.reason());
        // The new level is not in the count yet: with a limit of 3, a count of 2 lets it in as the
        // third and a count of 3 refuses it.
        if (number(count->at(0).at(0)) >= limits.perAuthorDaily) return Added{AddOutcome::AuthorLimit, 0};
    }
    if (limits.perSenderDaily > 0) {
        // The author is left out here, so levels sent under several accounts from one sender add
        // up.
        auto count = db.query("SELECT COUNT(*) FROM levels WHERE day = $1 AND sender = $2 AND state IN ('pending', 'listed')",
                              {day, level.sender});
        if (!count) return vv::fail(count.reason());
        if (number(count->at(0).at(0)) >= limits.perSenderDaily) return Added{AddOutcome::SenderLimit, 0};
    }
    // The picture may arrive before its level; it is matched by sender and claimed number. One
    // exactly kPairSeconds old still pairs, and the newest wins.
    auto waiting = db.query("SELECT id FROM waiting_pictures WHERE sender = $1 AND claimed = $2 AND created >= $3"
                            " ORDER BY id DESC LIMIT 1",
                            {level.sender, std::to_string(level.claimed), std::to_string(level.nowSeconds - kPairSeconds)});
    if (!waiting) return vv::fail(waiting.reason());
    const bool paired = !waiting->empty();
    auto inserted = db.query("INSERT INTO levels (number, author, sender, claimed, day, created, state, picture)"
                             " VALUES ($1, $2, $3, $4, $5, $6, 'pending', $7)",
                             {std::to_string(n), level.author, level.sender, std::to_string(level.claimed), day,
                              std::to_string(level.nowSeconds), paired ? "1" : "0"});
    if (!inserted) return vv::fail(inserted.reason());
    // The waiting row goes in the same transaction that marks the level as having a picture, so no
    // second level can take that picture. A rollback brings the row back.
    if (paired) {
        if (auto gone = db.query("DELETE FROM waiting_pictures WHERE id = $1", {waiting->at(0).at(0)}); !gone)
            return vv::fail(gone.reason());
    }
    // Files come before the commit, so that a committed row already has its file. A stop in
    // between leaves a file without a row, which reconcile sets aside.
    if (auto ok = m_files.write(m_files.level(n), level.bytes); !ok) return vv::fail(ok.reason());
    const auto waitingFile = paired ? m_files.waiting(number(waiting->at(0).at(0))) : std::filesystem::path();
    if (paired) {
        if (auto ok = m_files.move(waitingFile, m_files.picture(n)); !ok) {
            // The rollback takes care of the rows but knows nothing of files, so the level's file
            // is removed by hand.
            m_files.remove(m_files.level(n));
            return vv::fail(ok.reason());
        }
    }
    // The picture is moved back under its waiting name, to fit the waiting row that the rollback
    // restores.
    if (auto ok = tx.commit(); !ok) {
        m_files.remove(m_files.level(n));
        if (paired) (void)m_files.move(m_files.picture(n), waitingFile);
        return vv::fail(ok.reason());
    }
    return Added{AddOutcome::Added, n};
}

// Attaches the picture to a level already here, or keeps it waiting for one that addLevel will
// pair. Taken means that the place is filled, either on the matching levels or by a picture
// already waiting.
vv::Result<PictureOutcome> Catalogue::addPicture(const std::string& sender, long long claimed, long long nowSeconds,
                                                 const std::string& bytes) {
    auto l = lease();
    SqlConnection& db = *l;
    Transaction tx(db);
    if (auto ok = tx.begin(); !ok) return vv::fail(ok.reason());
    const std::string since = std::to_string(nowSeconds - kPairSeconds);
    auto levels = db.query("SELECT number, picture, state FROM levels WHERE sender = $1 AND claimed = $2 AND created >= $3"
                           " AND state IN ('pending', 'listed') ORDER BY number DESC",
                           {sender, std::to_string(claimed), since});
    if (!levels) return vv::fail(levels.reason());
    for (const SqlRow& row : *levels) {
        // Newest first, skipping levels that have a picture: if 9 and 7 both match and 9 has one,
        // 7 gets this one.
        if (row[1] != "0") continue;
        const long long n = number(row[0]);
        if (auto ok = db.query("UPDATE levels SET picture = 1 WHERE number = $1", {row[0]}); !ok) return vv::fail(ok.reason());
        if (auto ok = m_files.write(m_files.picture(n), bytes); !ok) return vv::fail(ok.reason());
        if (auto ok = tx.commit(); !ok) {
            m_files.remove(m_files.picture(n));
            return vv::fail(ok.reason());
        }
        // A pending level enters the listing when it settles, so a refresh is due just for a
        // listed one. The picture is already committed, so a failed refresh does not fail the
        // call; the former listing stays.
        if (row[2] == "listed") (void)refreshListing(db);
        return PictureOutcome::Attached;
    }
    // Levels match, but all of them have pictures. The new one must not wait, or a later level
    // with the same claim would pick it up.
    if (!levels->empty()) return PictureOutcome::Taken;
    auto waiting = db.query("SELECT id FROM waiting_pictures WHERE sender = $1 AND claimed = $2 AND created >= $3",
                            {sender, std::to_string(claimed), since});
    if (!waiting) return vv::fail(waiting.reason());
    if (!waiting->empty()) return PictureOutcome::Taken;
    // Waiting pictures have a counter of their own, so they use up no level numbers.
    auto given = db.query("UPDATE counters SET last = last + 1 WHERE id = 2 RETURNING last");
    if (!given) return vv::fail(given.reason());
    const long long id = number(given->at(0).at(0));
    if (auto ok = db.query("INSERT INTO waiting_pictures (id, sender, claimed, created) VALUES ($1, $2, $3, $4)",
                           {std::to_string(id), sender, std::to_string(claimed), std::to_string(nowSeconds)});
        !ok)
        return vv::fail(ok.reason());
    if (auto ok = m_files.write(m_files.waiting(id), bytes); !ok) return vv::fail(ok.reason());
    if (auto ok = tx.commit(); !ok) {
        m_files.remove(m_files.waiting(id));
        return vv::fail(ok.reason());
    }
    return PictureOutcome::Waiting;
}

// The last number given out, whatever became of that level; 0 before the first one, and also when
// the query fails.
long long Catalogue::highestNumber() {
    auto l = lease();
    auto rows = (*l).query("SELECT last FROM counters WHERE id = 1");
    return rows && !rows->empty() ? number(rows->at(0).at(0)) : 0;
}

// The lock covers just the copy of the pointer. A reader keeps its listing unchanged while a
// refresh puts a new one in place.
std::shared_ptr<const Listing> Catalogue::listing() {
    std::lock_guard lock(m_mutex);
    return m_listing;
}

// Empty for a number without a row, a failed query or an unknown state word. reason may be null;
// it is filled as soon as the row is found.
std::optional<LevelState> Catalogue::state(long long n, std::string* reason) {
    auto l = lease();
    auto rows = (*l).query("SELECT state, reason FROM levels WHERE number = $1", {std::to_string(n)});
    if (!rows || rows->empty()) return std::nullopt;
    if (reason) *reason = rows->at(0)[1];
    for (int s = 0; s < 4; ++s)
        if (rows->at(0)[0] == kStateNames[s]) return static_cast<LevelState>(s);
    return std::nullopt;
}

// In ascending order, so the oldest numbers come first. A failed query gives an empty list as
// well.
std::vector<long long> Catalogue::pending() {
    auto l = lease();
    std::vector<long long> numbers;
    if (auto rows = (*l).query("SELECT number FROM levels WHERE state = 'pending' ORDER BY number"))
        for (const SqlRow& row : *rows) numbers.push_back(number(row[0]));
    return numbers;
}

vv::Result<void> Catalogue::settle(long long n, LevelState state, const std::string& reason) {
    {
        auto l = lease();
        SqlConnection& db = *l;
        // The condition on pending makes the first verdict final: settling a level that is already
        // listed or rejected changes no row and still succeeds.
        auto ok = db.query("UPDATE levels SET state = $1, reason = $2 WHERE number = $3 AND state = 'pending'",
                           {stateName(state), reason, std::to_string(n)});
        if (!ok) return vv::fail(ok.reason());
        if (state == LevelState::Listed) (void)refreshListing(db);
    }
    // Runs after the block has given the lease back, so a woken waiter can find a connection for
    // its look at the state.
    m_settled.notify_all();
    return {};
}

// True once the level is no longer pending, which includes a number that has no row; false if it
// is still pending when the time is up. Each look leases a connection just for its query, so
// waiting holds none.
bool Catalogue::waitSettled(long long n, double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Guards no shared data; the condition variable simply needs a lock to wait on. The truth
    // comes from the database at each look.
    std::mutex waitMutex;
    while (true) {
        const auto s = state(n);
        if (s != LevelState::Pending) return true;
        // Waits in slices cut at the deadline: for 0.12 s the looks come at about 0, 50 and 100
        // ms, with a last one at 120 ms.
        std::unique_lock lock(waitMutex);
        // A settle between the look and the wait is seen at the next look, 50 ms later at most.
        if (m_settled.wait_until(lock, std::min<Clock::time_point>(until, Clock::now() + std::chrono::milliseconds(50))) ==
                std::cv_status::timeout &&
            Clock::now() >= until)
            return state(n) != LevelState::Pending;
    }
}

// Builds the whole listing afresh from the rows: one level name per line in ascending order, and
// for each number whether it has a picture. On a failed query the former listing stays.
vv::Result<void> Catalogue::refreshListing(SqlConnection& db) {
    auto rows = db.query("SELECT number, picture FROM levels WHERE state = 'listed' ORDER BY number");
    if (!rows) return vv::fail(rows.reason());
    auto listing = std::make_shared<Listing>();
    for (const SqlRow& row : *rows) {
        const long long n = number(row[0]);
        listing->text += levelName(n) + "\n";
        listing->pictures[n] = row[1] != "0";
    }
    // Taken after the query and the building are done, so readers and leases wait just for the
    // swap of a pointer.
    std::lock_guard lock(m_mutex);
    m_listing = std::move(listing);
    return {};
}

// Matches rows and files in both directions and returns a line for each mismatch among levels and
// pictures. An upload between the scan and the query would look like a row without its file, so
// this must run before uploads start.
std::vector<std::string> Catalogue::reconcile() {
    std::vector<std::string> report;
    const PoolFiles::Found found = m_files.scan();
    for (const std::string& stray : found.strays) report.push_back(stray + ": no pool name, set aside");
    const std::set<long long> levelFiles(found.levels.begin(), found.levels.end());
    const std::set<long long> pictureFiles(found.pictures.begin(), found.pictures.end());
    auto l = lease();
    SqlConnection& db = *l;
    std::set<long long> rows, withPicture;
    if (auto all = db.query("SELECT number, picture FROM levels WHERE state <> 'aside'")) {
        for (const SqlRow& row : *all) {
            const long long n = number(row[0]);
            // The row is kept as aside instead of deleted, so it still tells what became of the
            // number.
            if (!levelFiles.count(n)) {
                (void)db.query("UPDATE levels SET state = 'aside', reason = 'its file was missing at start' WHERE number = $1",
                               {row[0]});
                report.push_back(levelName(n) + ": a row without its file, set aside");
                continue;
            }
            rows.insert(n);
            if (row[1] == "0") continue;
            if (pictureFiles.count(n)) {
                // Collects the pictures that both a row and a file vouch for; picture files
                // outside this set are set aside below.
                withPicture.insert(n);
            } else {
                (void)db.query("UPDATE levels SET picture = 0 WHERE number = $1", {row[0]});
                report.push_back(pictureName(n) + ": a row without its picture, now without one");
            }
        }
    }
    for (const long long n : found.levels)
        if (!rows.count(n)) report.push_back(levelName(n) + ": a file without its row, set aside as " + m_files.setAside(m_files.level(n)).string());
    for (const long long n : found.pictures)
        if (!withPicture.count(n))
            report.push_back(pictureName(n) + ": a picture without its row, set aside as " +
                             m_files.setAside(m_files.picture(n)).string());
    // Pictures whose ten minutes are over never pair: gone with their rows.
    const std::string expired = std::to_string(static_cast<long long>(std::time(nullptr)) - kPairSeconds);
    // RETURNING hands back the ids just deleted, so the files removed are those of the deleted
    // rows. The strict comparison fits the pairing, which still accepts a picture exactly
    // kPairSeconds old.
    if (auto old = db.query("DELETE FROM waiting_pictures WHERE created < $1 RETURNING id", {expired}))
        for (const SqlRow& row : *old) m_files.remove(m_files.waiting(number(row[0])));
    std::set<long long> waitingRows;
    if (auto all = db.query("SELECT id FROM waiting_pictures"))
        for (const SqlRow& row : *all) waitingRows.insert(number(row[0]));
    const std::set<long long> waitingFiles(found.waiting.begin(), found.waiting.end());
    // A waiting row without its file would make addLevel fail at the move, refusing the level that
    // matches it.
    for (const long long id : waitingRows)
        if (!waitingFiles.count(id)) (void)db.query("DELETE FROM waiting_pictures WHERE id = $1", {std::to_string(id)});
    for (const long long id : found.waiting)
        if (!waitingRows.count(id)) m_files.remove(m_files.waiting(id));
    (void)refreshListing(db);
    return report;
}

} // namespace velvane::levelpool
