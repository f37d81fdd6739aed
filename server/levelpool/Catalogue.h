#pragma once
// The pool's catalogue: one row per level with its number, author, sender, the number its
// sender claimed, state and reason, and the pictures waiting for their level. Numbers come from
// a counter updated in the transaction that writes the row, so they are dense and never given
// twice, whatever runs at once; a refused upload gives its number back by rolling back.
// Files go through PoolFiles before the commit: a row is never there without its file.
// The listing (names by number, and which have a picture) is kept in memory, rebuilt after
// every change this process makes. Any thread.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "server/levelpool/PoolFiles.h"
#include "server/levelpool/Sql.h"

namespace velvane::levelpool {

enum class LevelState { Pending, Listed, Rejected, Aside };
const char* stateName(LevelState state);

struct Limits {
    int perAuthorDaily = 1; // 0: no limit
    int perSenderDaily = 5;
};

struct NewLevel {
    std::string author, sender;
    long long claimed = 0;
    long long nowSeconds = 0; // Unix time
    std::string bytes;
};

enum class AddOutcome { Added, AuthorLimit, SenderLimit };
struct Added {
    AddOutcome outcome = AddOutcome::Added;
    long long number = 0;
};

enum class PictureOutcome { Attached, Waiting, Taken };

struct Listing {
    std::string text; // every listed name and a line feed, by number
    std::unordered_map<long long, bool> pictures; // listed number -> has its picture
};

class Catalogue {
public:
    static constexpr long long kPairSeconds = 10 * 60;

    // Makes the schema when missing; connections made by open, used one request at a time each.
    static vv::Result<std::unique_ptr<Catalogue>> open(std::function<vv::Result<std::unique_ptr<SqlConnection>>()> open,
                                                      int connections, PoolFiles& files);

    vv::Result<Added> addLevel(const NewLevel& level, const Limits& limits);
    vv::Result<PictureOutcome> addPicture(const std::string& sender, long long claimed, long long nowSeconds,
                                          const std::string& bytes);
    long long highestNumber();
    std::shared_ptr<const Listing> listing();
    std::optional<LevelState> state(long long number, std::string* reason = nullptr);
    // Pending numbers, oldest first.
    std::vector<long long> pending();
    vv::Result<void> settle(long long number, LevelState state, const std::string& reason);
    // Rows without their file and files without their row: reported, then set aside; waiting
    // pictures past their ten minutes are removed.
    std::vector<std::string> reconcile();

    // Waits until number is no longer pending or the time is up; false when it still is.
    bool waitSettled(long long number, double seconds);

private:
    struct Lease;
    Catalogue(std::vector<std::unique_ptr<SqlConnection>> connections, PoolFiles& files);
    Lease lease();
    vv::Result<void> refreshListing(SqlConnection& db);

    std::mutex m_mutex;
    std::condition_variable m_freed, m_settled;
    std::vector<std::unique_ptr<SqlConnection>> m_all;
    std::vector<SqlConnection*> m_free;
    PoolFiles& m_files;
    std::shared_ptr<const Listing> m_listing;
};

} // namespace velvane::levelpool
