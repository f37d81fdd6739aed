#include "content/scenes/LevelsOnline.h"

#include "accounts/CheckInternetConnection.h"
#include "content/scenes/LevelsAccount.h"
#include "content/scenes/LevelsBoard.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Text.h"
#include "ride/DisableButtons.h"
#include "ride/UI_levels.h"

namespace velvane::content {
namespace {

using namespace scenes::parts;
using vv::Color;
using vv::GameObject;
namespace icons = scenes::icons;

const Color kOffline = Color::fromBytes(235, 90, 70);

} // namespace

void buildLevelsOnline(vv::Scene& scene, GameObject& canvas, GameObject& menuObject, ride::UI_levels& menu) {
    vv::Button& ranking = button(canvas, "RankingButton", "", {{56, 56}, {24, -90}, {0, 1}}, kButton);
    vv::Image& cup = icon(ranking.gameObject(), "Icon", icons::cup(), Color::white(), {{42, 42}});
    ranking.colors.disabled = {0.55f, 0.55f, 0.6f, 0.6f};
    ranking.onClick.bind(buildLeaderboard(canvas), &vv::Popup::open);
    menu.RankingButton = &ranking.gameObject();

    // Under the cup it explains, clear of the Community button.
    vv::Image& offline = icon(canvas, "NoConnection", icons::noConnection(), kOffline, {{52, 52}, {26, -156}, {0, 1}});
    offline.gameObject().setActive(false);

    auto& check = menuObject.addComponent<accounts::CheckInternetConnection>();
    check.icon = &offline.gameObject();
    auto& guard = menuObject.addComponent<ride::DisableButtons>();
    guard.buttons = {&ranking.gameObject()};
    guard.icons = {&cup};
    // The level pool is as far off as the rating server: offline the community menu could only
    // say it cannot be reached. The button has no picture to fade; its disabled colour dims it.
    if (GameObject* community = canvas.find("Community")) {
        vv::Button& button = *community->getComponent<vv::Button>();
        button.colors.disabled = ranking.colors.disabled;
        guard.buttons.emplace_back(community);
        guard.icons.emplace_back(nullptr);
    }
    buildLevelsAccount(scene, canvas);
}

} // namespace velvane::content
