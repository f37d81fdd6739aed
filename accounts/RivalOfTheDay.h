#pragma once
// "Rival of the day" on the profile card: the player just above the own place, how many
// points ahead, and a level that could close the gap. Before its first frame, online and with
// an account, it asks for the board (count 11: the best ten and the own entry when outside
// them). The board names only the best ten, so a player below place 11 gets place 10, the
// nearest player it names. The level: the first open one (won, or the next to play) where a
// ride as good as the player's best so far (the highest "level_n_score") would gain more than
// the gap; a level never won gains that whole score. Three-star scores depend on a ride's
// length and are not stored, so the player's best ride stands in for them. First place says
// so; offline, without an account or on a failed list tRival stays hidden.
#include <optional>
#include <string>
#include <vector>

#include "accounts/RatingReply.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Text;
}

namespace velvane::accounts {

struct Rival {
    std::string login;
    long long position = 0;
    double gap = 0; // rating points the rival is ahead
};

// From a board's entries: nothing when the own login is missing, first or an entry is broken;
// a rival with position 0 when the own login is first.
std::optional<Rival> rivalAbove(const Json& entries, const std::string& ownLogin);
// The index of the level that could close `gap`, among the first `openLevels` best scores;
// -1 when none could.
int closingLevel(double gap, const std::vector<int>& bestScores, int openLevels);

class RivalOfTheDay : public vv::Behaviour<RivalOfTheDay> {
public:
    vv::Ref<vv::Text> tRival;
    int levelCount = 30;

    void start() override;

private:
    void show(const Rival& rival);
};

} // namespace velvane::accounts
