/*
 * Sends rating requests to the RankSystem singleton and leaves the answer to GetMyRank in public
 * fields, which MyProfile polls instead of being called back. Both flags are cleared before a
 * request goes out, so that a poller sees the state of the new request and not that of the last.
 * SendRank and GetRankList do not touch these fields; what they learn goes to the log.
 */
#include "accounts/MyLeaderBoard.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "common/GameLog.h"
#include "platform/ui/InputField.h"

namespace velvane::accounts {
void MyLeaderBoard::GetMyRank() {
    if (RankSystem::noAccount()) return;
    RankUpdated = false;
    RankFailed = false;
    RankSystem::instanse->GetRating(0, [self = vv::Ref<MyLeaderBoard>(this)](const Json& reply, bool success) {
        if (!success) common::gameError(replyText(reply));
        const auto result = reply.find("result");
        const bool list = success && result != reply.end() && result->is_array();
        if (!self) return;
        if (!list) {
            self->RankFailed = true;
            return;
        }
        // An empty list is a valid answer without a place: neither flag is set, and a poller goes
        // on waiting until a later call brings an entry.
        if (result->empty()) return;
        const Json& own = result->front();
        if (!own.is_object() || !own.contains("position") || !own["position"].is_number_integer()) {
            self->RankFailed = true;
            return;
        }
        self->MyRank = own["position"].get<int>();
        if (own.contains("const_params") && own["const_params"].is_string())
            self->ownIsMan = own["const_params"].get<std::string>().find("true") != std::string::npos;
        // Set last, so whoever sees it true finds MyRank from the same reply. ownIsMan keeps its
        // former value when "const_params" is missing or no string.
        self->RankUpdated = true;
    });
}

void MyLeaderBoard::SendRank() {
    if (RankSystem::noAccount() || !RankText || RankText->text().empty()) return;
    const std::string& typed = RankText->text();
    float rating = 0;
    const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), rating);
    // The whole text has to be a number: "12.5" is taken, while "12,5" stops at the comma and is
    // turned down.
    if (ec != std::errc() || end != typed.data() + typed.size()) {
        common::gameWarning("MyLeaderBoard: \"" + forLog(typed) + "\" is no number");
        return;
    }
    RankSystem::instanse->SendRating(rating, [](const Json& reply, bool success) { common::gameLog(replyLine(reply, success)); });
}

void MyLeaderBoard::GetRankList() {
    if (RankSystem::noAccount()) return;
    RankSystem::instanse->GetRating(10, [](const Json& reply, bool success) {
        const auto result = reply.find("result");
        if (!success || result == reply.end() || !result->is_array()) return;
        for (const Json& e : *result) {
            // Entries are checked one at a time, so a malformed one is skipped and the rest still
            // reach the log.
            if (!e.is_object() || !e.contains("login") || !e.contains("position")) continue;
            const Json& login = e["login"];
            common::gameLog(forLog(login.is_string() ? login.get<std::string>() : login.dump()) + " - " + e["position"].dump());
        }
    });
}

} // namespace velvane::accounts
