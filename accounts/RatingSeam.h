#pragma once
// The rating side behind the menus' seam (common::RatingService), over RankSystem::instanse:
// WithoutAcc and Auth are the client's; SendRank uploads the rating and SendDataToServer the
// progress record of the stored profile, with the leaderboard's log lines ("Prefs sended to
// server", "Prefs NOT sended to server" and the reply). Each answers true only when the
// server took it; a rating the server took sends the recorded rides after it
// (accounts/RideUpload.h). No instance: "cannot send", false. Uploads of one kind go one at a time in
// the order asked, a waiting one replaced by a later one, so the last value is the one kept.
//
// Pushes are held while the client's pushesAllowed() is false (from start, after a delete-all
// and after a failed push, until a login's progress download succeeds): a profile that was not
// reconciled with the server never overwrites the account's record.
#include <functional>

namespace velvane::accounts {

class RankSystem;

// Registers the seam for instance, or unregisters it (nullptr).
void registerRatingSeam(RankSystem* instance);

void sendRank(float rating, std::function<void(bool)> answer);
void sendProgress(std::function<void(bool)> answer);

} // namespace velvane::accounts
