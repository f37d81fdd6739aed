#pragma once
// The global leaderboard: eleven rows (lines with their name, score, background and avatar),
// the eleventh for the player's own entry when the player is not among the best ten. Before
// its first frame, with an account, it hides every row and fetches the list (GetRankList,
// count 11); a list with more than ten entries logs "not in top10" and puts the own place
// into RankPlace ("#12"). The own row (the stored "login") takes MyNameColor and MyBgColor,
// the others OtherNamesColor and OtherBgColor; avatars come at random from the male or female
// pool by the entry's "const_params". Entries past the rows are left out; an entry without
// "login", "position" or "rating" fails the whole list ("GetRankList error"), rows kept;
// FailedText shows after a failed list while no row is shown, and goes with the next list.
// A row whose entry carries "verified": true (its rating is the sum of scores the server
// replayed, server/rating/RideVerifier.h) shows its verifiedMarks object; others hide it.
// The uploads (SendDataToServer, SendRank) are those of accounts/RatingSeam.h. Without an
// account nothing happens.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace vv {
class Image;
class Sprite;
class Text;
} // namespace vv

namespace velvane::accounts {

class GlobalLeaderBoard : public vv::Behaviour<GlobalLeaderBoard> {
public:
    std::vector<vv::Ref<vv::GameObject>> lines;
    std::vector<vv::Ref<vv::Text>> tNames;
    std::vector<vv::Ref<vv::Text>> tScores;
    std::vector<vv::Ref<vv::Image>> backgrounds;
    std::vector<vv::Ref<vv::Image>> avatars;
    std::vector<vv::Ref<vv::GameObject>> verifiedMarks;
    std::vector<std::shared_ptr<vv::Sprite>> MaleAvatar;
    std::vector<std::shared_ptr<vv::Sprite>> FemaleAvatar;
    vv::Color MyNameColor;
    vv::Color MyBgColor;
    vv::Color OtherNamesColor;
    vv::Color OtherBgColor;
    vv::Ref<vv::Text> RankPlace;
    vv::Ref<vv::GameObject> FailedText;

    void start() override;

    void GetRankList();
    void SendDataToServer();
    void SendRank(float rating);
    void SetAvatar(int row, bool isMan);

private:
    void show(const nlohmann::ordered_json& entries);
    void showFailure();
};

} // namespace velvane::accounts
