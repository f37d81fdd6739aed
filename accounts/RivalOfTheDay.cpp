/*
 * Fills one text of the profile card from a ranking reply. start() hides the text and asks for the
 * board, rivalAbove picks the opponent out of the reply, and show() turns the gap into a level
 * through closingLevel before choosing one of three localized texts.
 */
#include "accounts/RivalOfTheDay.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "accounts/RankSystem.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Text.h"

namespace velvane::accounts {
namespace {

using common::Profile;

std::string points(double value) { return std::to_string(std::llround(value)); }

} // namespace

// The first loop checks every entry before anything is compared, so the second reads positions
// only from entries that passed isRankEntry. It keeps the highest position still below the own
// one: with 1, 4, 6 and an own place of 7, that is 6.
std::optional<Rival> rivalAbove(const Json& entries, const std::string& ownLogin) {
    if (!entries.is_array()) return std::nullopt;
    const Json* own = nullptr;
    const Json* above = nullptr;
    for (const Json& e : entries) {
        if (!isRankEntry(e)) return std::nullopt;
        if (e["login"].get<std::string>() == ownLogin) own = &e;
    }
    if (!own) return std::nullopt;
    const long long place = (*own)["position"].get<long long>();
    if (place <= 1) return Rival{};
    for (const Json& e : entries) {
        const long long p = e["position"].get<long long>();
        if (p < place && (!above || p > (*above)["position"].get<long long>())) above = &e;
    }
    if (!above) return std::nullopt;
    return Rival{(*above)["login"].get<std::string>(), (*above)["position"].get<long long>(),
                 std::max(0.0, (*above)["rating"].get<double>() - (*own)["rating"].get<double>())};
}

// With a gap of 50 and scores 300, 260 and 240, all open, the differences are 0, 40 and 60, so the
// answer is index 2. A gain equal to the gap does not count, and with no open level the answer is
// -1.
int closingLevel(double gap, const std::vector<int>& bestScores, int openLevels) {
    const int open = std::clamp(openLevels, 0, static_cast<int>(bestScores.size()));
    const int best = open > 0 ? *std::max_element(bestScores.begin(), bestScores.begin() + open) : 0;
    for (int i = 0; i < open; ++i)
        if (best - bestScores[static_cast<size_t>(i)] > gap) return i;
    return -1;
}

void RivalOfTheDay::start() {
    // Hidden first, so each early return below leaves it hidden.
    if (tRival) tRival->gameObject().setActive(false);
    if (RankSystem::noAccount() || vv::network::reachability() == vv::NetworkReachability::NotReachable) return;
    RankSystem::instanse->GetRating(11, [self = vv::Ref<RivalOfTheDay>(this)](const Json& reply, bool success) {
        // The component may be gone by the time the reply arrives.
        if (!self) return;
        const auto result = reply.find("result");
        const auto rival = success && result != reply.end() ? rivalAbove(*result, Profile::login()) : std::nullopt;
        if (!rival) {
            common::gameWarning("rival of the day: no usable board");
            return;
        }
        self->show(*rival);
    });
}

void RivalOfTheDay::show(const Rival& rival) {
    if (!tRival) return;
    tRival->gameObject().setActive(true);
    if (rival.position == 0) {
        vv::localize(*tRival, "profile.rival_lead");
        return;
    }
    std::vector<int> scores;
    for (int n = 0; n < levelCount; ++n) scores.push_back(Profile::levelScore(n));
    // Open: every won level and the next one to play.
    const int level = closingLevel(rival.gap, scores, Profile::curLevel() + 1);
    std::vector<std::string> values{rival.login, std::to_string(rival.position), points(rival.gap)};
    if (level < 0) {
        vv::localize(*tRival, "profile.rival", values);
        return;
    }
    // Levels are indexed from 0 but shown from 1.
    values.push_back(std::to_string(level + 1));
    vv::localize(*tRival, "profile.rival_level", values);
}

} // namespace velvane::accounts
