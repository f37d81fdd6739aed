/*
 * Fills a profile card from two sources: stored values are written at once in start, while the
 * place comes later from the MyLeaderBoard on the same object, whose flags placeRoutine polls. A
 * stored avatar choice takes precedence over the one from the rating server. logout only forwards
 * to the LoginSign that start looked up.
 */
#include "accounts/MyProfile.h"

#include <string>

#include "accounts/LoginSign.h"
#include "accounts/MyLeaderBoard.h"
#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::accounts {
namespace {

using common::Profile;

void write(const vv::Ref<vv::Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}

} // namespace

void MyProfile::start() {
    // _login stays null when no object carries the tag; logout tests for that.
    if (vv::GameObject* object = engine().findWithTag("login")) _login = object->getComponent<LoginSign>();
    write(tName, Profile::login());
    write(tCoins, std::to_string(Profile::coins()));
    write(tHearts, std::to_string(Profile::hearts()));
    write(tTotalScore, std::to_string(Profile::globalScore()));
    startRoutine(placeRoutine());
    if (const auto isMan = Profile::isMan()) showAvatar(*isMan == 1);
}

vv::Routine MyProfile::placeRoutine() {
    if (vv::network::reachability() == vv::NetworkReachability::NotReachable) {
        if (tRating) tRating->gameObject().setActive(false);
        if (InternetOff) InternetOff->setActive(true);
        co_return;
    }
    MyLeaderBoard* board = gameObject().getComponent<MyLeaderBoard>();
    if (!board) {
        common::gameWarning("MyProfile: no MyLeaderBoard on " + gameObject().path());
        co_return;
    }
    board->GetMyRank();
    // Either flag ends this wait. After a failure the message stays up and a second wait begins,
    // which ends only when a further GetMyRank call, made from outside this routine, sets
    // RankUpdated.
    co_await vv::until([board] { return board->RankUpdated || board->RankFailed; });
    if (!board->RankUpdated) {
        showFailure(true);
        co_await vv::until([board] { return board->RankUpdated; });
        showFailure(false);
    }
    write(tRating, "#" + std::to_string(board->MyRank));
    // The stored choice is read again, as it may have been written during the wait, and the
    // server's value is used only if there is still none.
    if (!Profile::isMan() && board->ownIsMan) showAvatar(*board->ownIsMan);
    const int place = board->MyRank;
    // Places count from 1 and sprites from 0: with three sprites, place 3 takes medal_sprites[2],
    // while places 0 and 4 hide the medal.
    const bool medalled = place >= 1 && place <= static_cast<int>(medal_sprites.size());
    if (!medal) co_return;
    medal->gameObject().setActive(medalled);
    if (medalled) medal->sprite = medal_sprites[static_cast<size_t>(place - 1)];
}

void MyProfile::showFailure(bool failed) {
    if (tRating) tRating->gameObject().setActive(!failed);
    if (PlaceFailed) PlaceFailed->setActive(failed);
}

void MyProfile::showAvatar(bool isMan) {
    if (Avatar) Avatar->sprite = isMan ? avatar_male : avatar_female;
}

void MyProfile::logout() {
    if (!_login) {
        common::gameWarning("MyProfile: no LoginSign to log out with");
        return;
    }
    _login->LogOut();
}

} // namespace velvane::accounts
