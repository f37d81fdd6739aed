// One suite for every store engine: SQLite in a fresh file, PostgreSQL in a throwaway cluster
// (skipped with one line where none can be made).
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <thread>

#include "server/rating/RatingStore.h"
#include "tests/server/rating/RatingServerProcess.h"
#include "tests/support/PostgresCluster.h"

namespace velvane::rating::test {
namespace {

// Runs each test once per engine, on a new and empty store. Tests go through the RatingStore
// interface only; those that need a second connection or a reopen use m_spec.
class RatingStoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string spec = "sqlite:" + (m_folder / "rating.db").string();
        if (GetParam() == "postgresql") {
            m_cluster = std::make_unique<vv::test::PostgresCluster>();
            // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so no test
            // meets a store that was not opened.
            if (!m_cluster->skipReason().empty()) GTEST_SKIP() << "PostgreSQL: " << m_cluster->skipReason();
            spec = "postgresql:" + m_cluster->database();
        }
        m_spec = spec;
        auto opened = openStore(spec);
        ASSERT_TRUE(opened) << opened.reason();
        store = std::move(*opened);
    }

    // Gives 0 when the account could not be made, after reporting why; real ids are above 0.
    long long account(const std::string& login) {
        auto id = store->createAccount(login, "hash-" + login, "");
        EXPECT_TRUE(id) << id.reason();
        return id.valueOr(0LL);
    }

    vv::test::TestFolder m_folder;
    std::unique_ptr<vv::test::PostgresCluster> m_cluster;
    std::string m_spec;
    // Declared last so that it is destroyed first: the connection closes before the cluster stops
    // and the folder is removed.
    std::unique_ptr<RatingStore> store;
};

TEST_P(RatingStoreTest, AccountsAreUniqueByLoginAndGoWithTheirSessions) {
    const long long ann = store->createAccount("ann", "h1", R"({"isMan":true})").valueOr(0LL);
    ASSERT_GT(ann, 0);
    const auto taken = store->createAccount("ann", "h2", "");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.reason(), RatingStore::kLoginTaken);
    const auto found = store->findAccount("ann");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, ann);
    EXPECT_EQ(found->passwordHash, "h1");
    EXPECT_FALSE(store->findAccount("Ann")) << "logins compare exactly";

    // The length is given because the key begins with a zero byte, at which a plain literal would
    // end. Session keys are bytes, not text: 0xff is no valid UTF-8 either, and the lookup below
    // has to use the same seven bytes.
    ASSERT_TRUE(store->addSession(std::string("\0\x01\xff key", 7), ann, 1000, 60));
    EXPECT_TRUE(store->deleteAccount("ann"));
    EXPECT_FALSE(store->deleteAccount("ann"));
    EXPECT_FALSE(store->sessionAccount(std::string("\0\x01\xff key", 7), 1000, 60)) << "sessions go with the account";
    EXPECT_GT(store->createAccount("ann", "h3", "").valueOr(0LL), 0) << "the login is free again";
}

// With a limit of 60, first is used at 1050 and still holds at 1110, exactly 60 later. second was
// also last used at 1050, and at 1111 it is 61 idle and refused.
TEST_P(RatingStoreTest, SessionsAreManyPerAccountAndExpireWhenIdle) {
    const long long ann = account("ann");
    ASSERT_TRUE(store->addSession("first", ann, 1000, 60));
    ASSERT_TRUE(store->addSession("second", ann, 1010, 60));
    EXPECT_EQ(store->sessionAccount("first", 1050, 60), ann);
    EXPECT_EQ(store->sessionAccount("second", 1050, 60), ann);
    EXPECT_EQ(store->sessionAccount("first", 1110, 60), ann) << "each use starts the idle time again";
    EXPECT_FALSE(store->sessionAccount("second", 1111, 60));
    // The generous limit of 1000 would let the session through if its row were still there, so the
    // refusal above must have removed it.
    EXPECT_FALSE(store->sessionAccount("second", 1111, 1000)) << "an expired session is gone for good";
    EXPECT_FALSE(store->sessionAccount("nobody", 1000, 60));

    ASSERT_TRUE(store->addSession("third", ann, 5000, 60));
    // first was last used at 1110 and would pass a limit of 100000. It is missing because adding
    // third at 5000, with a limit of 60, removed it.
    EXPECT_FALSE(store->sessionAccount("first", 5000, 100000)) << "adding a session clears idle ones away";
}

TEST_P(RatingStoreTest, ParamsAndRatingsKeepEveryCharacter) {
    const long long ann = account("ann");
    EXPECT_FALSE(store->params(ann)) << "nothing before the first upload";
    // Holds quotes, a statement end, an escape kept as six plain characters, and $1 and ?1, the
    // parameter forms of PostgreSQL and SQLite, none of which may be interpreted on the way.
    const std::string hostile = "'{\"note\": \"it's '); DROP TABLE accounts;-- \\u00e9 $1 ?1\"}'";
    ASSERT_TRUE(store->setParams(ann, hostile));
    EXPECT_EQ(store->params(ann), hostile);
    ASSERT_TRUE(store->setRating(ann, 1234.5625));
    EXPECT_EQ(store->entryOf(ann)->rating, 1234.5625);
    // 1234.5625 has an exact binary form and 0.1 has not, so this one fails if the store rounds or
    // shortens a double on the way through.
    ASSERT_TRUE(store->setRating(ann, 0.1));
    EXPECT_EQ(store->entryOf(ann)->rating, 0.1) << "a rating comes back as it went";
    EXPECT_FALSE(store->entryOf(ann + 100));
    EXPECT_FALSE(store->params(ann + 100));
}

TEST_P(RatingStoreTest, PlacesFollowRatingThenAgeAndAgreeWithCounting) {
    // A fixed seed gives the same ratings on each run, so a failure can be repeated.
    std::mt19937 random(14);
    std::vector<std::pair<long long, double>> accounts; // id, rating; many share a rating
    for (int i = 0; i < 60; ++i) {
        const long long id = account("p" + std::to_string(i));
        // Every fourth account has 0 and the others one of eight values from 0 to 70. Sixty
        // accounts on so few values make many ties, which the lower id, the older account, wins.
        const double rating = i % 4 == 0 ? 0.0 : static_cast<double>(random() % 8) * 10;
        ASSERT_TRUE(store->setRating(id, rating));
        accounts.emplace_back(id, rating);
    }
    auto better = [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; };
    std::vector<std::pair<long long, double>> expected = accounts;
    std::sort(expected.begin(), expected.end(), better);

    const std::vector<RankEntry> best = store->top(100);
    ASSERT_EQ(best.size(), expected.size());
    for (size_t i = 0; i < best.size(); ++i) {
        // Derives the login from the id, which works while ids are given one after another: if p0
        // has id 5, id 7 is p2. The store is new and only the loop above adds to it.
        EXPECT_EQ(best[i].login, "p" + std::to_string(expected[i].first - accounts[0].first)) << i;
        EXPECT_EQ(best[i].position, static_cast<long long>(i) + 1);
    }
    EXPECT_EQ(store->top(3).size(), 3u);
    for (const auto& [id, rating] : accounts) {
        // Counts the accounts that are strictly better and adds one. An account is not better than
        // itself, so the best one gets place 1.
        const long long place = 1 + std::count_if(accounts.begin(), accounts.end(),
                                                   [&](const auto& other) { return better(other, std::pair{id, rating}); });
        EXPECT_EQ(store->entryOf(id)->position, place) << "account " << id;
    }
}

TEST_P(RatingStoreTest, PlacesStayRightThroughSignUpsRatingsDeletionsAndAReopen) {
    std::mt19937 random(5);
    // A plain copy of what the store should hold. Places are worked out from it by counting,
    // independently of how the store keeps them, and compared after each round of sign-ups, new
    // ratings and deletions.
    std::map<long long, std::pair<double, std::string>> model; // id -> rating, login
    auto check = [&](RatingStore& s) {
        for (const auto& [id, entry] : model) {
            long long place = 1;
            for (const auto& [other, e] : model)
                place += e.first > entry.first || (e.first == entry.first && other < id);
            const auto got = s.entryOf(id);
            ASSERT_TRUE(got) << id;
            EXPECT_EQ(got->position, place) << entry.second;
            EXPECT_EQ(got->login, entry.second);
        }
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 25; ++i) {
            const std::string login = "r" + std::to_string(round) + "_" + std::to_string(i);
            model[account(login)] = {0.0, login};
        }
        for (auto& [id, entry] : model) {
            if (random() % 3 != 0) continue;
            entry.first = static_cast<double>(random() % 5); // few values: many ties
            ASSERT_TRUE(store->setRating(id, entry.first));
        }
        // Erasing returns the next entry, so the iterator moves on by itself only when nothing was
        // deleted.
        for (auto it = model.begin(); it != model.end();) {
            if (random() % 7 == 0) {
                ASSERT_TRUE(store->deleteAccount(it->second.second));
                it = model.erase(it);
            } else {
                ++it;
            }
        }
        check(*store);
    }
    // Setting a rating for an unknown id may be refused or accepted without effect; what must not
    // happen is that an entry appears.
    EXPECT_FALSE(store->setRating(-5, 1.0) && store->entryOf(-5)) << "no entry for an account that is not there";
    // The first store is closed before the second opens, so the places checked next come from what
    // was saved and not from anything held in memory.
    store.reset();
    auto reopened = openStore(m_spec);
    ASSERT_TRUE(reopened);
    check(**reopened);
}

// Verified when the rating is the sum of the best verified score of each road, and above 0.
TEST_P(RatingStoreTest, ARowIsVerifiedWhileItsRatingIsTheSumOfItsVerifiedRoads) {
    const long long ann = account("ann"), bob = account("bob");
    // Looks the account up in three ways, in the top list, by its own entry and by the account
    // itself, and requires all three to agree on the mark before returning it.
    const auto verified = [&](long long id) {
        const auto top = store->top(5);
        const auto row = std::find_if(top.begin(), top.end(), [&](const RankEntry& e) { return e.login == store->account(id)->login; });
        const auto own = store->entryOf(id);
        EXPECT_TRUE(row != top.end() && own && row->verified == own->verified && store->account(id)->verified == own->verified);
        return own && own->verified;
    };
    EXPECT_FALSE(verified(ann)) << "0 with nothing verified is no mark";
    ASSERT_TRUE(store->addVerifiedRide(ann, 1, 700));
    ASSERT_TRUE(store->addVerifiedRide(ann, 2, 300));
    // Road 1 keeps 700 and road 2 adds 300, so the sum stays 1000 and a rating of 1000 is
    // verified. Had 500 replaced or joined the 700, the sum would be 800 or 1500.
    ASSERT_TRUE(store->addVerifiedRide(ann, 1, 500)) << "a lower replay keeps the higher score";
    ASSERT_TRUE(store->setRating(ann, 1000));
    ASSERT_TRUE(store->setRating(bob, 1000));
    EXPECT_TRUE(verified(ann));
    EXPECT_FALSE(verified(bob)) << "another account's rides count for nothing";
    ASSERT_TRUE(store->setRating(ann, 1001));
    EXPECT_FALSE(verified(ann));
    // The rating of 1001 was one above the sum. A verified score of 1 on a third road closes the
    // gap, and the mark returns without a new rating.
    ASSERT_TRUE(store->addVerifiedRide(ann, 3, 1));
    EXPECT_TRUE(verified(ann));
    EXPECT_FALSE(store->addVerifiedRide(ann + bob + 10, 1, 5)) << "no such account";
}

// Rides waiting for their replay come back oldest first, every character kept, after a reopen;
// they go one by one with their verdict, or all with their account.
TEST_P(RatingStoreTest, PendingRidesOutliveTheStoreAndGoWithVerdictOrAccount) {
    const long long ann = account("ann"), bob = account("bob");
    const std::string odd = R"({"note": "it's '); DROP TABLE pending_rides;-- \u00e9 $1 ?1"})";
    const long long first = store->addPendingRide(ann, odd).valueOr(0LL);
    const long long second = store->addPendingRide(bob, "{}").valueOr(0LL);
    const long long third = store->addPendingRide(ann, "{\"road\": 2}").valueOr(0LL);
    // Later rides get higher ids, across accounts too; the checks for order after the reopen build
    // on that.
    ASSERT_TRUE(first > 0 && second > first && third > second);
    EXPECT_FALSE(store->addPendingRide(ann + bob + 10, "{}")) << "no such account";
    ASSERT_TRUE(store->removePendingRide(first));
    store.reset();
    store = std::move(openStore(m_spec).value());
    auto pending = store->pendingRides();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, second);
    EXPECT_EQ(pending[0].accountId, bob);
    EXPECT_EQ(pending[0].login, "bob");
    EXPECT_EQ(pending[1].recording, "{\"road\": 2}");
    ASSERT_TRUE(store->addPendingRide(ann, odd));
    ASSERT_TRUE(store->deleteAccount("ann"));
    pending = store->pendingRides();
    ASSERT_EQ(pending.size(), 1u) << "an account's rides go with it";
    EXPECT_EQ(pending[0].id, second);
    ASSERT_TRUE(store->addPendingRide(bob, odd));
    EXPECT_EQ(store->pendingRides().back().recording, odd);
    // Deleting ann removed the highest ids and left second as the largest. An id taken as the
    // largest present plus one could then repeat third, and a late verdict on an old ride would
    // hit a new one.
    EXPECT_GT(store->pendingRides().back().id, third) << "ids are never given again";
}

// Two servers on one database, or delete-account beside a live server: each sees the other's
// sign-ups, ratings and deletions in its places.
TEST_P(RatingStoreTest, PlacesFollowWhatAnotherConnectionChanged) {
    // Two connections to one database: store keeps its places while other changes accounts behind
    // its back. The model takes in the changes of both sides.
    auto other = openStore(m_spec);
    ASSERT_TRUE(other) << other.reason();
    std::map<long long, double> model;
    for (int i = 0; i < 10; ++i) model[account("mine" + std::to_string(i))] = 0;
    (void)store->entryOf(model.begin()->first); // the index is built and has caught up
    for (int i = 0; i < 10; ++i) {
        const long long id = *(*other)->createAccount("theirs" + std::to_string(i), "hash", "");
        model[id] = i % 3 * 5.0;
        ASSERT_TRUE((*other)->setRating(id, model[id]));
    }
    // Gives 7.5 to the third, fourth and fifth of the first ten accounts, writing the model and
    // the database in one expression. It lies between the 5 and 10 of the other accounts, so these
    // three must move to places 4 to 6, behind the three with 10.
    for (auto it = std::next(model.begin(), 2); it != std::next(model.begin(), 5); ++it)
        ASSERT_TRUE((*other)->setRating(it->first, it->second = 7.5));
    // The second account is not among those just rated. It is erased from the model only after its
    // login has been looked up through its id.
    const auto gone = std::next(model.begin());
    ASSERT_TRUE((*other)->deleteAccount((*other)->account(gone->first)->login));
    model.erase(gone);

    auto placesAgree = [&] {
        for (const auto& [id, rating] : model) {
            long long place = 1;
            for (const auto& [otherId, otherRating] : model)
                place += otherRating > rating || (otherRating == rating && otherId < id);
            const auto got = store->entryOf(id);
            if (!got || got->position != place) return false;
        }
        return true;
    };
    // PostgreSQL tells the other servers a moment after each commit.
    bool agreed = false;
    // Asks up to 100 times with 20 ms between, about two seconds in all, and stops at the first
    // full agreement. A single early look could fail only because the notice had not arrived yet.
    for (int wait = 0; wait < 100 && !(agreed = placesAgree()); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(agreed);
}

TEST_P(RatingStoreTest, TheServerServesFromThisStore) {
    // The quotes keep the spec one argument for the shell even if it contains spaces. It follows
    // the --store of args() and takes its place.
    RatingServerProcess server("--store '" + m_spec + "'");
    ASSERT_GT(server.port(), 0) << server.firstLine();
    store.reset();
    httplib::Client client("127.0.0.1", server.port());
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, R"({"status":"ok"})");
    EXPECT_EQ(server.stop().code, 0);
}

// The engine name becomes the end of each test's name, so the tests of one engine can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Engines, RatingStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(RatingStoreOpen, AnUnreachableDatabaseOrUnknownEngineIsAClearFailure) {
    // connect_timeout bounds the wait, so an unreachable server cannot hold the test up.
    const auto unreachable = openStore("postgresql:host=/nonexistent port=1 dbname=x connect_timeout=2");
    ASSERT_FALSE(unreachable);
    EXPECT_NE(unreachable.reason().find("cannot connect to PostgreSQL"), std::string::npos) << unreachable.reason();
    EXPECT_FALSE(openStore("mysql:x"));
    vv::test::TestFolder folder;
    std::ofstream(folder / "not.db") << "this is not a database file, whatever its name says";
    const auto corrupt = openStore("sqlite:" + (folder / "not.db").string());
    EXPECT_FALSE(corrupt);
    // A refused open must leave the file as it was: a mistyped path could point at something that
    // matters to its owner.
    EXPECT_EQ(vv::test::readAll(folder / "not.db"), "this is not a database file, whatever its name says");
}

} // namespace
} // namespace velvane::rating::test
