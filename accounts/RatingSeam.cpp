#include "accounts/RatingSeam.h"

#include <nlohmann/json.hpp>

#include "accounts/ProgressRecord.h"
#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "common/GameLog.h"
#include "common/RatingService.h"

namespace velvane::accounts {
namespace {

using common::gameLog;

// The client to push through, or nullptr with the reason logged and answered.
RankSystem* pusher(const std::function<void(bool)>& answer) {
    RankSystem* rank = RankSystem::instanse.get();
    if (!rank) {
        gameLog("cannot send to the rating server: no RankSystem");
        answer(false);
        return nullptr;
    }
    if (rank->WithoutAcc) {
        answer(false);
        return nullptr;
    }
    if (!rank->pushesAllowed()) {
        gameLog("not sent to the rating server: waiting for a login's progress download");
        answer(false);
        return nullptr;
    }
    return rank;
}

// A refused or failed push holds the next ones until the progress is reconciled again.
RankSystem::DelJson answering(std::function<void(bool)> answer, std::function<void(const Json&, bool)> log) {
    return [answer = std::move(answer), log = std::move(log)](const Json& reply, bool success) {
        log(reply, success);
        if (!success)
            if (RankSystem* rank = RankSystem::instanse.get()) rank->holdPushes();
        answer(success);
    };
}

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
    common::RatingService::registerService(instance ? &g_seam : nullptr);
}

void sendRank(float rating, std::function<void(bool)> answer) {
    RankSystem* rank = pusher(answer);
    if (!rank) return;
    rank->SendRating(rating, answering(std::move(answer), [](const Json& reply, bool success) {
        gameLog(replyLine(reply, success));
    }));
}

void sendProgress(std::function<void(bool)> answer) {
    RankSystem* rank = pusher(answer);
    if (!rank) return;
    const Json record = progressRecord();
    rank->SendData(&record, answering(std::move(answer), [](const Json& reply, bool success) {
        if (success) {
            gameLog("Prefs sended to server");
            return;
        }
        gameLog("Prefs NOT sended to server");
        gameLog(replyLine(reply, success));
    }));
}

} // namespace velvane::accounts
