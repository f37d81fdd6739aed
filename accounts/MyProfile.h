#pragma once
// The profile card. Before its first frame it finds the LoginSign of the object tagged
// "login" (for logout()), shows the stored login, coins, hearts and global score, and starts
// the place routine: with no network it shows the prepared label InternetOff ("internet off",
// in the player's language) in place of tRating; otherwise it asks the
// MyLeaderBoard on its object for the own place, waits (frame by frame, as long as the card
// lives) until it came, showing the prepared label PlaceFailed ("The place could not be
// loaded") in place of tRating while the request failed, then shows "#" and the place, and the medal picture of that place when
// there is one (medal_sprites[0] for place 1), else no medal. The avatar follows the stored
// "isMan" (1 male) and, while that is missing, the own entry's "const_params".
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace vv {
class Image;
class Sprite;
class Text;
} // namespace vv

namespace velvane::accounts {

class LoginSign;

class MyProfile : public vv::Behaviour<MyProfile> {
public:
    vv::Ref<vv::Text> tName;
    vv::Ref<vv::Text> tCoins;
    vv::Ref<vv::Text> tHearts;
    vv::Ref<vv::Text> tTotalScore;
    vv::Ref<vv::Text> tRating;
    vv::Ref<vv::GameObject> InternetOff;
    vv::Ref<vv::GameObject> PlaceFailed;
    vv::Ref<vv::Image> Avatar;
    std::shared_ptr<vv::Sprite> avatar_male;
    std::shared_ptr<vv::Sprite> avatar_female;
    vv::Ref<vv::Image> medal;
    std::vector<std::shared_ptr<vv::Sprite>> medal_sprites;
    vv::Ref<LoginSign> _login;

    void start() override;
    void logout();

private:
    vv::Routine placeRoutine();
    void showAvatar(bool isMan);
    void showFailure(bool failed);
};

} // namespace velvane::accounts
