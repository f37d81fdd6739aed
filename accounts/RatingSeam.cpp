#include "accounts/RatingSeam.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "accounts/ProgressRecord.h"
#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "accounts/RideUpload.h"
#include "common/GameLog.h"
#include "common/RatingService.h"

namespace velvane::accounts {
namespace {

using common::gameLog;
using Answer = std::function<void(bool)>;

// Whether a push may go now; else the reason is logged (none without an account).
bool mayPush() {
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) {
        gameLog("cannot send to the rating server: no RankSystem");
        return false;
    }
    if (rank->WithoutAcc) return false;
    if (!rank->pushesAllowed()) {
        gameLog("not sent to the rating server: waiting for a login's progress download");
        return false;
    }
    return true;
}

// One upload of a kind in flight at a time. One asked for meanwhile waits, and a later one
// takes its place (the waiting answers go with it), so the server gets them in the order the
// game made them and the last value stays: two rating uploads racing could leave an old one.
class Lane {
public:
    using Start = std::function<void(RankSystem&, RankSystem::DelJson)>;
    using Log = std::function<void(const Json&, bool)>;

    explicit Lane(Log log) : m_log(std::move(log)) {}

    void push(Start start, Answer answer) {
        m_next = std::move(start);
        m_waiting.push_back(std::move(answer));
        if (!m_busy) launch();
    }
    // A new client: what the old one had in flight will never answer.
    void reset() {
        m_busy = false;
        m_next = nullptr;
        m_waiting.clear();
    }

private:
    void launch() {
        std::vector<Answer> answers = std::move(m_waiting);
        m_waiting.clear();
        const Start start = std::move(m_next);
        m_next = nullptr;
        if (!mayPush()) {
            for (const Answer& a : answers) a(false);
            return;
        }
        m_busy = true;
        start(*RankSystem::instanse, [this, answers = std::move(answers)](const Json& reply, bool success) {
            m_log(reply, success);
            // A refused or failed push holds the next ones until the progress is reconciled.
            if (!success)
                if (RankSystem* rank = RankSystem::instanse.get()) rank->holdPushes();
            for (const Answer& a : answers) a(success);
            m_busy = false;
            if (m_next) launch();
        });
    }

    Log m_log;
    bool m_busy = false;
    Start m_next;
    std::vector<Answer> m_waiting;
};

Lane g_ranks([](const Json& reply, bool success) { gameLog(replyLine(reply, success)); });
Lane g_progress([](const Json& reply, bool success) {
    if (success) {
        gameLog("Prefs sended to server");
        return;
    }
    gameLog("Prefs NOT sended to server");
    gameLog(replyLine(reply, success));
});

class Seam final : public common::RatingService {
public:
    bool WithoutAcc() const override { return RankSystem::instanse && RankSystem::instanse->WithoutAcc; }
    bool canPush() const override { return RankSystem::instanse && RankSystem::instanse->pushesAllowed(); }

    void Auth(const std::string& login, const std::string& password, Answer answer) override {
        RankSystem* rank = RankSystem::instanse.get();
        if (!rank) {
            gameLog("cannot log in to the rating server: no RankSystem");
            answer(false);
            return;
        }
        rank->Auth(login, password, [answer = std::move(answer)](const Json&, bool success) { answer(success); });
    }

    void SendRank(int globalScore, Answer answer) override { sendRank(static_cast<float>(globalScore), std::move(answer)); }

    void SendDataToServer(Answer answer) override { sendProgress(std::move(answer)); }
};

Seam g_seam;

} // namespace

// A service that someone else registered (a test's recorder) stays in place.
void registerRatingSeam(RankSystem* instance) {
    common::RatingService* registered = common::RatingService::registered();
    if (registered && registered != &g_seam) return;
    g_ranks.reset();
    g_progress.reset();
    common::RatingService::registerService(instance ? &g_seam : nullptr);
}

void sendRank(float rating, Answer answer) {
    if (!mayPush()) {
        answer(false);
        return;
    }
    g_ranks.push([rating](RankSystem& rank, RankSystem::DelJson done) { rank.SendRating(rating, std::move(done)); },
                 std::move(answer));
}

// The record is built as its upload starts, so a waiting one carries the latest profile.
void sendProgress(Answer answer) {
    if (!mayPush()) {
        answer(false);
        return;
    }
    // The won rides follow the record, to be verified: the server checks their upgrade levels
    // against it.
    g_progress.push(
        [](RankSystem& rank, RankSystem::DelJson done) {
            const Json record = progressRecord();
            rank.SendData(&record, std::move(done));
        },
        [answer = std::move(answer)](bool ok) {
            if (ok) sendRecordedRides();
            answer(ok);
        });
}

} // namespace velvane::accounts
