/*
 * Builds two popups, the leaderboard and the profile card, and fills in the fields of the account
 * components placed on them. The builders make empty texts, hidden notes and drawn avatars; the
 * components are given references to these to fill later. The leaderboard uses a fixed set of rows
 * under a clipping viewport, with a slider that drives the scrolling component. Notes that share a
 * spot with other content start hidden.
 */
#include "content/scenes/LevelsBoard.h"

#include <string>

#include "accounts/GlobalLeaderBoard.h"
#include "accounts/MyLeaderBoard.h"
#include "accounts/MyProfile.h"
#include "accounts/RivalOfTheDay.h"
#include "accounts/scrollRanking.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace velvane::content {
namespace {

using namespace scenes::parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
namespace icons = scenes::icons;

// 11 rows of 40 px make 440 px, the height of both the viewport and its content, so the full set
// of rows just fits.
constexpr int kRows = 11;
constexpr float kRowHeight = 40;
constexpr int kAvatarsEach = 3;
const Color kVerified{0.36f, 0.82f, 0.42f, 1};

// Fills the list's vectors in step: entry i of avatars, tNames, tScores, verifiedMarks,
// backgrounds and lines all belong to row i. A row that skipped one of them would shift the
// entries after it. list.OtherBgColor has to be set before the call, because the rows are painted
// with it.
void rows(GameObject& board, accounts::GlobalLeaderBoard& list) {
    // The panel is fully transparent and serves only as the area the mask clips to.
    GameObject& viewport = panel(board, "Rows", {{660, kRowHeight * kRows}, {0, -96}, {0.5f, 1}}, Color{0, 0, 0, 0});
    viewport.addComponent<vv::RectMask>();
    GameObject& content = viewport.scene().createObject("Content", &viewport);
    auto& rect = content.addComponent<vv::RectTransform>();
    rect.place({0.5f, 1}, {660, kRowHeight * kRows});
    const auto tick = icons::tick();
    for (int i = 0; i < kRows; ++i) {
        // Names count from 1, positions from 0: i = 2 gives "Row3" at 80 px below the top. The row
        // is 36 px high, which leaves a 4 px gap to the next one.
        vv::Image& row = vv::ui::makeImage(content, "Row" + std::to_string(i + 1), list.OtherBgColor,
                                           {{660, kRowHeight - 4}, {0, -kRowHeight * static_cast<float>(i)}, {0.5f, 1}});
        row.raycastTarget = false;
        GameObject& r = row.gameObject();
        // Made without a sprite; the picture is chosen once the row has a player.
        vv::Image& avatar = icon(r, "Avatar", nullptr, Color::white(), {{32, 32}, {12, 0}, {0, 0.5f}});
        list.avatars.emplace_back(&avatar);
        list.tNames.emplace_back(&text(r, "Name", "", {{420, 36}, {56, 0}, {0, 0.5f}}, 24, TextAnchor::MiddleLeft));
        list.tScores.emplace_back(&text(r, "Score", "", {{160, 36}, {-14, 0}, {1, 0.5f}}, 24, TextAnchor::MiddleRight));
        // A score the server replayed: a green tick before it.
        GameObject& verified = icon(r, "Verified", tick, kVerified, {{28, 28}, {-180, 0}, {1, 0.5f}}).gameObject();
        // Hidden until a row's score is known to be verified, since the rows start out empty.
        verified.setActive(false);
        list.verifiedMarks.emplace_back(&verified);
        list.backgrounds.emplace_back(&row);
        list.lines.emplace_back(&r);
    }
    auto& scroll = board.addComponent<accounts::scrollRanking>();
    scroll.content = &rect;
    // Must equal the distance between rows used above, or scrolling would not land on row edges.
    scroll.child_height = kRowHeight;
    vv::Slider& slider = vv::ui::makeSlider(board, "Scroll", 0, 1, 0, {{360, 24}, {-40, 30}, {1, 0}});
    scroll.sldr = &slider;
    // The new value is ignored here, because the component already has the slider in sldr. The Ref
    // is checked in case the component is gone.
    slider.onValueChanged.addListener([ref = vv::Ref<accounts::scrollRanking>(&scroll)](float) {
        if (ref) ref->Scrolling();
    });
}

} // namespace

vv::Popup& buildLeaderboard(GameObject& canvas) {
    vv::Popup& board = vv::ui::makePopup(canvas, "Leaderboard", kSheet, {{760, 620}});
    GameObject& b = board.gameObject();
    localText(b, "Title", "leaderboard.title", {{600, 60}, {0, -40}, {0.5f, 1}}, 40, TextAnchor::MiddleCenter, kGold);
    closeButton(b, kMuted).onClick.bind(board, &vv::Popup::close);
    auto& list = b.addComponent<accounts::GlobalLeaderBoard>();
    // The colours and avatars are set before rows runs, since it reads OtherBgColor at once.
    list.MyNameColor = kGold;
    list.MyBgColor = Color{0.2f, 0.4f, 0.8f, 0.9f};
    list.OtherNamesColor = Color::white();
    list.OtherBgColor = Color{0.12f, 0.16f, 0.27f, 0.9f};
    // Both lists get their variants in the same order, so index v means the same variant number in
    // each.
    for (int v = 0; v < kAvatarsEach; ++v) {
        list.MaleAvatar.push_back(icons::avatar(true, v));
        list.FemaleAvatar.push_back(icons::avatar(false, v));
    }
    rows(b, list);
    list.RankPlace = &text(b, "RankPlace", "", {{200, 44}, {40, 22}, {0, 0}}, 30, TextAnchor::MiddleLeft, kGold);
    vv::Text& failed = localText(b, "Failed", "leaderboard.failed", {{600, 44}, {0, 0}}, 26, TextAnchor::MiddleCenter, kHint);
    // Lies in the middle of the board, over the rows, so it stays hidden unless loading fails.
    failed.gameObject().setActive(false);
    list.FailedText = &failed.gameObject();
    return board;
}

// The card is filled by three components on the same object: MyProfile for most of it,
// MyLeaderBoard, and RivalOfTheDay for the line below the readouts.
vv::Popup& buildProfileCard(GameObject& canvas) {
    vv::Popup& card = vv::ui::makePopup(canvas, "Profile", kSheet, {{600, 480}});
    GameObject& c = card.gameObject();
    localText(c, "Title", "profile.title", {{440, 56}, {0, -40}, {0.5f, 1}}, 38, TextAnchor::MiddleCenter, kGold);
    closeButton(c, kMuted).onClick.bind(card, &vv::Popup::close);
    auto& profile = c.addComponent<accounts::MyProfile>();
    c.addComponent<accounts::MyLeaderBoard>();
    // Set before the Avatar icon is made, which starts with the female picture.
    profile.avatar_male = icons::avatar(true, 0);
    profile.avatar_female = icons::avatar(false, 0);
    profile.Avatar = &icon(c, "Avatar", profile.avatar_female, Color::white(), {{120, 120}, {40, -90}, {0, 1}});
    profile.tName = &text(c, "Name", "", {{360, 48}, {190, -96}, {0, 1}}, 34, TextAnchor::MiddleLeft);
    // Each entry holds a reference to a field of profile, so assigning to into in the loop below
    // writes straight into the component. The array being const does not prevent that, as it does
    // not reach through the reference.
    const struct {
        const char* name;
        std::shared_ptr<vv::Sprite> sprite;
        Color tint;
        vv::Ref<vv::Text>& into;
    } readouts[] = {{"Coins", icons::coin(), kGold, profile.tCoins},
                    {"Hearts", icons::heart(), kHeart, profile.tHearts},
                    {"Score", icons::star(), kGold, profile.tTotalScore}};
    float x = 40;
    for (const auto& r : readouts) {
        GameObject& box = panel(c, r.name, {{160, 48}, {x, -236}, {0, 1}});
        icon(box, "Icon", r.sprite, r.tint, {{34, 34}, {8, 0}, {0, 0.5f}});
        r.into = &text(box, "Value", "", {{110, 40}, {-8, 0}, {1, 0.5f}}, 26, TextAnchor::MiddleRight);
        // A box is 160 px wide and the step 176, which leaves 16 px between them: they start at
        // 40, 216 and 392, and the last ends at 552 on the 600 px card.
        x += 176;
    }
    // The place, the offline note and the failure note share one position. The two notes start
    // hidden, and showing one calls for hiding the others.
    profile.tRating = &text(c, "Place", "", {{180, 48}, {190, -148}, {0, 1}}, 30, TextAnchor::MiddleLeft, kGold);
    vv::Text& offline = localText(c, "InternetOff", "profile.internet_off", {{300, 48}, {190, -148}, {0, 1}}, 30,
                                  TextAnchor::MiddleLeft, kHint);
    offline.gameObject().setActive(false);
    profile.InternetOff = &offline.gameObject();
    vv::Text& failed = localText(c, "PlaceFailed", "profile.place_failed", {{380, 48}, {190, -148}, {0, 1}}, 24,
                                 TextAnchor::MiddleLeft, kHint);
    failed.gameObject().setActive(false);
    profile.PlaceFailed = &failed.gameObject();
    // Place 1 goes to index 0, so a medal is looked up with the place minus one.
    for (int place = 1; place <= 3; ++place) profile.medal_sprites.push_back(icons::medal(place));
    // Needs medal_sprites filled first. It shows the first medal only as a start value and is
    // hidden until there is a place to show.
    vv::Image& medal = icon(c, "Medal", profile.medal_sprites[0], Color::white(), {{60, 60}, {380, -142}, {0, 1}});
    medal.gameObject().setActive(false);
    profile.medal = &medal;
    c.addComponent<accounts::RivalOfTheDay>().tRival =
        &text(c, "Rival", "", {{520, 60}, {40, -300}, {0, 1}}, 22, TextAnchor::MiddleLeft);
    localButton(c, "Logout", "profile.logout", {{220, 60}, {0, 36}, {0.5f, 0}}, Color::fromBytes(200, 60, 60))
        .onClick.bind(profile, &accounts::MyProfile::logout);
    return card;
}

} // namespace velvane::content
