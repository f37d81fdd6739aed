/*
 * Fetches a rating list and spreads its entries over parallel vectors, in which one index means
 * one row. GetRankList checks each entry with isRankEntry and passes the reply either to
 * showFailure or to show, which fills the rows and lets SetAvatar pick the pictures. Because the
 * whole list is checked beforehand, show reads "login", "position" and "rating" without tests of
 * its own.
 */
#include "accounts/GlobalLeaderBoard.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "accounts/RatingReply.h"
#include "accounts/RatingSeam.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::accounts {
namespace {

// Lets the vectors differ in length: an index past the end gives null, as an unset reference does,
// and the caller skips that part of the row.
template <class T>
T* at(const std::vector<vv::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

} // namespace

void GlobalLeaderBoard::start() {
    if (RankSystem::noAccount()) return;
    for (const auto& line : lines)
        if (line) line->setActive(false);
    for (const auto& avatar : avatars)
        if (avatar) avatar->setEnabled(false);
    if (FailedText) FailedText->setActive(false);
    GetRankList();
}

void GlobalLeaderBoard::GetRankList() {
    if (RankSystem::noAccount()) return;
    RankSystem::instanse->GetRating(11, [self = vv::Ref<GlobalLeaderBoard>(this)](const Json& reply, bool success) {
        const auto result = reply.find("result");
        if (!success || result == reply.end() || !result->is_array() ||
            !std::all_of(result->begin(), result->end(), isRankEntry)) {
            common::gameWarning("GetRankList error");
            if (self) self->showFailure();
            return;
        }
        if (self) self->show(*result);
    });
}

void GlobalLeaderBoard::showFailure() {
    if (!FailedText) return;
    // After a failed refresh the rows of an earlier list may still be up, and then the label stays
    // off. With no lines at all, none_of is true and the label shows.
    FailedText->setActive(std::none_of(lines.begin(), lines.end(), [](const auto& line) { return line && line->activeSelf(); }));
}

void GlobalLeaderBoard::show(const Json& entries) {
    if (FailedText) FailedText->setActive(false);
    // entries[10] exists only from eleven entries on; with ten or fewer, RankPlace keeps its text.
    if (entries.size() > 10) {
        common::gameLog("not in top10");
        if (RankPlace) RankPlace->text = "#" + entries[10]["position"].dump();
    }
    const std::string own = common::Profile::login();
    // The smaller count bounds the loop: 11 entries on 8 lines fill rows 0 to 7, and 3 entries on
    // 11 lines fill rows 0 to 2.
    const size_t shown = std::min(entries.size(), lines.size());
    for (size_t i = 0; i < shown; ++i) {
        const Json& e = entries[i];
        if (lines[i]) lines[i]->setActive(true);
        const bool mine = e["login"].get<std::string>() == own;
        if (vv::Text* name = at(tNames, i)) {
            name->text = e["login"].get<std::string>();
            name->color = mine ? MyNameColor : OtherNamesColor;
        }
        if (vv::Text* score = at(tScores, i)) score->text = common::concat(e["rating"].get<double>());
        if (vv::Image* background = at(backgrounds, i)) background->color = mine ? MyBgColor : OtherBgColor;
        if (i < verifiedMarks.size() && verifiedMarks[i]) {
            const auto verified = e.find("verified");
            // A missing, non-boolean or false value hides the mark, so one shown for an earlier
            // list does not stay on a row that now holds another entry.
            verifiedMarks[i]->setActive(verified != e.end() && verified->is_boolean() && verified->get<bool>());
        }
        const auto extras = e.find("const_params");
        // "const_params" is searched as plain text: "true" anywhere in it selects the male pool,
        // while a missing or non-string value selects the female one.
        SetAvatar(static_cast<int>(i), extras != e.end() && extras->is_string() &&
                                           extras->get<std::string>().find("true") != std::string::npos);
    }
}

void GlobalLeaderBoard::SetAvatar(int row, bool isMan) {
    vv::Image* avatar = row >= 0 ? at(avatars, static_cast<size_t>(row)) : nullptr;
    const auto& pool = isMan ? MaleAvatar : FemaleAvatar;
    // Leaving here keeps the image as it was; start has switched the images off, so an avatar
    // appears only once its row has a pool to draw from.
    if (!avatar || pool.empty()) {
        common::gameWarning(common::concat("GlobalLeaderBoard: no avatar for row ", row));
        return;
    }
    avatar->setEnabled(true);
    avatar->sprite = pool[static_cast<size_t>(vv::Random::shared().range(0, static_cast<int>(pool.size())))];
}

void GlobalLeaderBoard::SendDataToServer() { sendProgress([](bool) {}); }

void GlobalLeaderBoard::SendRank(float rating) { sendRank(rating, [](bool) {}); }

} // namespace velvane::accounts
