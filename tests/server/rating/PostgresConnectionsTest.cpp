// The rating store's PostgreSQL connections against a throwaway cluster (skipped with one line
// where none can be made).
#include "server/rating/PostgresConnections.h"

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "server/rating/RatingStore.h"
#include "tests/support/PostgresCluster.h"

namespace velvane::rating::test {
namespace {

class PostgresConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running without a cluster.
        if (!cluster.skipReason().empty()) GTEST_SKIP() << "PostgreSQL: " << cluster.skipReason();
    }
    // True for a statement that returned rows or merely completed. The result is cleared either
    // way; the connection remains the caller's.
    bool query(PGconn* db, const char* sql) {
        PGresult* r = PQexec(db, sql);
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }
    // As a database restart would, seen from its clients; waits until they are gone.
    bool dropEveryConnection(const std::string& database) {
        PGconn* admin = PQconnectdb(database.c_str());
        const bool dropped = query(admin, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE datname = current_database() AND pid <> pg_backend_pid()");
        // Terminating only signals the backends, which leave a little later. The wait ends when
        // one is left, the admin connection itself, or after 100 rounds of 20 ms.
        for (int wait = 0; dropped && wait < 100 && backends(admin) > 1; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PQfinish(admin);
        return dropped;
    }
    int backends(PGconn* db) {
        PGresult* r = PQexec(db, "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()");
        // A failed count gives -1, which also ends the wait above.
        const int n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoi(PQgetvalue(r, 0, 0)) : -1;
        PQclear(r);
        return n;
    }
    vv::test::PostgresCluster cluster;
};

TEST_F(PostgresConnectionsTest, BusyThreadsOpenMoreUpToTheLimitAndADroppedOneIsResetBeforeUse) {
    const std::string database = cluster.database();
    // The pool starts with this one connection and may grow to 4.
    PostgresConnections connections(database, PQconnectdb(database.c_str()), 4);
    std::atomic<int> held{0}, most{0}, failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 3; ++round) {
                // The lease lasts until the end of the round. Counting starts after take and stops
                // before the lease is given back, so held never exceeds the leases that are out.
                const auto db = connections.take();
                const int now = ++held;
                for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                if (!query(db.get(), "SELECT pg_sleep(0.02)")) ++failed;
                --held;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    EXPECT_LE(most, 4);
    // Twelve threads holding a connection for 20 ms each must push the pool to its limit, not just
    // stay under it.
    EXPECT_EQ(connections.opened(), 4u);

    ASSERT_TRUE(dropEveryConnection(database));
    // The first use of a dropped connection fails and shows it dropped; the next use is reset.
    const auto useAllAtOnce = [&] {
        // Keeping all four leases until the end forces four different connections; given back one
        // by one, the same connection could answer every time.
        std::vector<std::unique_ptr<PostgresConnections::Lease>> leases;
        int answered = 0;
        for (int i = 0; i < 4; ++i) {
            leases.emplace_back(new PostgresConnections::Lease(connections.take()));
            answered += query(leases.back()->get(), "SELECT 1");
        }
        return answered;
    };
    // The count is ignored because these uses are expected to fail; they only let the pool notice
    // the drop.
    useAllAtOnce();
    EXPECT_EQ(useAllAtOnce(), 4);
    // Still 4: a reset connection is reused and not counted as newly opened.
    EXPECT_EQ(connections.opened(), 4u);
}

TEST_F(PostgresConnectionsTest, ConcurrentUploadsAllLandAndPlacesAgreeWithTheStore) {
    auto opened = openStore("postgresql:" + cluster.database());
    ASSERT_TRUE(opened) << opened.reason();
    RatingStore& store = **opened;
    std::vector<long long> ids;
    for (int a = 0; a < 16; ++a) ids.push_back(*store.createAccount("p" + std::to_string(a), "hash", ""));
    std::vector<std::thread> threads;
    for (int a = 0; a < 16; ++a)
        threads.emplace_back([&, a] {
            // Ratings of different accounts never meet: account a ends at a * 100 + 20, below the
            // next one's first value, so the final order does not depend on how the threads
            // interleave.
            for (int step = 1; step <= 20; ++step) {
                EXPECT_TRUE(store.setRating(ids[a], a * 100.0 + step));
                EXPECT_TRUE(store.entryOf(ids[a]));
            }
        });
    for (auto& thread : threads) thread.join();
    const auto board = store.top(16);
    ASSERT_EQ(board.size(), 16u);
    for (int place = 0; place < 16; ++place) {
        // The highest account leads: place 0 is account 15 with 1520, place 15 is account 0 with
        // 20.
        const int a = 15 - place;
        EXPECT_EQ(board[place].login, "p" + std::to_string(a));
        EXPECT_EQ(board[place].rating, a * 100.0 + 20);
        // Positions count from 1, while the board is indexed from 0.
        EXPECT_EQ(store.entryOf(ids[a])->position, place + 1);
    }
}

TEST_F(PostgresConnectionsTest, PlacesRecoverWhenTheLineThatHearsOtherServersDropped) {
    const std::string database = cluster.database();
    auto mine = openStore("postgresql:" + database);
    // Two stores on one database stand in for two servers, each with its own connections.
    auto theirs = openStore("postgresql:" + database);
    ASSERT_TRUE(mine && theirs);
    const long long first = *(*mine)->createAccount("first", "hash", "");
    // Reading the place now gives this store a value that goes stale once the other one adds a
    // better rating.
    EXPECT_EQ((*mine)->entryOf(first)->position, 1);
    ASSERT_TRUE(dropEveryConnection(database));
    // Said while nobody listened: only reading every rating again finds it. The first use of
    // each dropped connection fails.
    vv::Result<long long> second = vv::fail("not yet");
    for (int attempt = 0; attempt < 3 && !second; ++attempt) second = (*theirs)->createAccount("second", "hash", "");
    ASSERT_TRUE(second) << second.reason();
    // A rating of 9 puts second ahead of first, which was never given one, so first has to move
    // from place 1 to 2.
    ASSERT_TRUE((*theirs)->setRating(*second, 9));
    long long place = 0;
    for (int wait = 0; wait < 100 && place != 2; ++wait) {
        const auto entry = (*mine)->entryOf(first);
        // A failed read counts as place 0 and is tried again, since this store's own connections
        // were dropped too.
        place = entry ? entry->position : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(place, 2);
}

} // namespace
} // namespace velvane::rating::test
