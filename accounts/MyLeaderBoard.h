#pragma once
// The player's own place on the rating server: GetMyRank() asks for it (count 0) and, once a
// reply with at least one entry came, holds it in MyRank with RankUpdated set (cleared at each
// call; a failure or an empty list leaves it clear). RankFailed tells a failed request or a
// reply that holds no list from an empty list (cleared at each call too). ownIsMan tells, from the own entry's
// "const_params", which avatar the profile card shows while "isMan" is not stored. SendRank()
// and GetRankList() are diagnostic controls: upload the rating typed in RankText, and log the
// best ten as "login - position" lines. Without an account nothing happens.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class InputField;
}

namespace velvane::accounts {

class MyLeaderBoard : public vv::Behaviour<MyLeaderBoard> {
public:
    vv::Ref<vv::InputField> RankText;
    int MyRank = 0;
    bool RankUpdated = false;
    bool RankFailed = false;
    std::optional<bool> ownIsMan;

    void GetMyRank();
    void SendRank();
    void GetRankList();
};

} // namespace velvane::accounts
