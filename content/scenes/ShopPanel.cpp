/*
 * Assembles the shop popup in code and hands each part to the component that drives it.
 * buildShopPanel adds a Shop to the popup, gives it the prices, then fills its fields with the
 * labels, buttons, skin managers and question popup that the helpers create. Clicks go straight to
 * methods of Shop, UI_levels or a popup. The order of steps counts: previewRig must have run
 * before the preview picture and turntable are looked up on the panel, and skinsPanel before its
 * popup is looked up by name.
 */
#include "content/scenes/ShopPanel.h"

#include <cassert>
#include <string>

#include "content/EconomyValues.h"
#include "content/cart/CartTemplate.h"
#include "content/cart/Skins.h"
#include "content/scenes/RideIcons.h"
#include "content/scenes/UiParts.h"
#include "economy/Shop.h"
#include "economy/ShopTurntable.h"
#include "economy/SkinManager.h"
#include "economy/skinChange.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/UI_levels.h"

namespace velvane::content {
namespace {

using namespace scenes::parts;
using vv::Color;
using vv::GameObject;
using vv::TextAnchor;
using vv::ui::Placement;
namespace icons = scenes::icons;

// The render texture, the sprite cut from it and the picture on the panel all use this size, so
// the view is shown one to one at 6:5. Change one dimension and the shape of both previews changes
// with it.
constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 300;

// A camera, a light and a model far below the menu, drawn into a picture shown at `at`; the
// rig is active only while `panel` is (ShopTurntable).
cart::CartLook previewRig(GameObject& panel, const char* name, float depthBelow, Placement at, float eyeDistance = 2.6f) {
    // The rig is a root object of the scene, not a child of the panel, so it doesn't follow the
    // panel's own active state; the turntable added below is what links the two.
    vv::Scene& scene = panel.scene();
    GameObject& rig = scene.createObject(name);
    // The callers pass 500 and 520. The 20 units between them keep each model out of the other
    // rig's camera, which looks only slightly downwards.
    rig.transform().setPosition({0, -depthBelow, 0});
    GameObject& eye = scene.createObject("Camera", &rig);
    // The eye stands on +x, half as high as it is far, and the yaw of −90 turns it back along −x.
    // At the default 2.6 it is 1.3 up; a dip of 14° falls about 0.65 over that distance, so the
    // centre of the view passes 0.65 above the rig's origin, a little over the model's own origin
    // at 0.45.
    eye.transform().setLocalPosition({eyeDistance, eyeDistance * 0.5f, 0});
    eye.transform().setLocalEulerAngles({14, -90, 0});
    auto& camera = eye.addComponent<vv::Camera>();
    camera.fieldOfView = 40;
    camera.clearFlags = vv::CameraClear::SolidColor;
    camera.backgroundColor = Color::fromBytes(40, 62, 104);
    camera.targetTexture = vv::RenderTexture::create(kPreviewWidth, kPreviewHeight);
    GameObject& sun = scene.createObject("Light", &rig);
    sun.transform().setLocalEulerAngles({40, -60, 0});
    sun.addComponent<vv::Light>().intensity = 1.1f;
    const cart::CartLook look = cart::buildCartModel(scene, rig);
    look.root->transform().setLocalPosition({0, 0.45f, 0});

    // The sprite wraps the camera's target texture itself, so whatever the camera draws appears on
    // the panel without a copy step.
    vv::Image& picture = icon(panel, "Preview", vv::Sprite::create(camera.targetTexture,
                                                                   {0, 0, kPreviewWidth, kPreviewHeight}),
                              Color::white(), at);
    picture.preserveAspect = true;
    auto& turntable = panel.addComponent<economy::ShopTurntable>();
    turntable.preview = &rig;
    turntable.models.emplace_back(look.root);
    rig.setActive(false);
    // The rig itself isn't returned; a caller that needs it takes the parent of look.root, as
    // buildShopPanel does.
    return look;
}

// The texts of one row. titleId is a translation key; the others become object names, of the box,
// its two value labels and its buy button.
struct Line {
    const char* title;
    const char* titleId;
    const char* level;
    const char* price;
    const char* buy;
};

// Builds one row and returns its buy button with nothing bound to it yet; the two labels go out
// through references to the Shop's own fields. Row r sits at −36 − 76r, so row 4 is at −340, and
// boxes 64 high leave a gap of 12.
vv::Button& line(GameObject& lines, int row, const Line& l, vv::Ref<vv::Text>& levelText, vv::Ref<vv::Text>& priceText) {
    GameObject& box = panel(lines, l.title, {{600, 64}, {0, -36.0f - 76.0f * static_cast<float>(row)}, {0.5f, 1}});
    localText(box, "Title", l.titleId, {{220, 40}, {16, 0}, {0, 0.5f}}, 26, TextAnchor::MiddleLeft);
    localText(box, "LevelLabel", "shop.level", {{100, 40}, {188, 0}, {0, 0.5f}}, 20, TextAnchor::MiddleRight, kHint);
    levelText = &text(box, l.level, "1", {{50, 40}, {280, 0}, {0, 0.5f}}, 28, TextAnchor::MiddleCenter, kGold);
    icon(box, "Coin", icons::coin(), kGold, {{30, 30}, {345, 0}, {0, 0.5f}});
    // Until a price shows: a line opened at its limit keeps this.
    priceText = &text(box, l.price, "-", {{100, 40}, {380, 0}, {0, 0.5f}}, 26, TextAnchor::MiddleLeft);
    return localButton(box, l.buy, "shop.buy", {{110, 50}, {-10, 0}, {1, 0.5f}}, kGo);
}

// Builds the skins carousel as a popup inside the shop, with a cart model and rig of its own, so
// browsing here doesn't repaint the shop's preview. It only wires the close button; buildShopPanel
// finds the popup by its name and binds the button that opens it.
void skinsPanel(GameObject& shop, const cart::Skins& skins) {
    vv::Popup& popup = vv::ui::makePopup(shop, "SkinsPanel", Color::fromBytes(30, 44, 80), {{520, 460}});
    GameObject& p = popup.gameObject();
    localText(p, "Title", "shop.skins", {{400, 50}, {0, -36}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    const cart::CartLook look = previewRig(p, "SkinsPreview", 520, {{kPreviewWidth, kPreviewHeight}, {0, -10}});
    // The carousel sits on the model, inside the rig, so it is active only while the rig is.
    // skins2 and skins3 are parallel lists: buildShopPanel asserts that they have the same length.
    auto& carousel = look.root->addComponent<economy::skinChange>();
    carousel.tshirt = look.shirt;
    carousel.dravo = look.deck;
    carousel.dravo2 = look.trim;
    carousel.skins = skins.shirts;
    carousel.skins2 = skins.dravoMain;
    carousel.skins3 = skins.dravoSecondary;
    closeButton(p, kButton).onClick.bind(popup, &vv::Popup::close);
}

// Builds the confirmation for wiping progress. "Yes" calls the menu's HardReset directly and "No"
// just closes the popup. The two buttons are centred at ±115 and 200 wide, which leaves 30 between
// them.
void resetQuestion(GameObject& shop, economy::Shop& s, ride::UI_levels& menu) {
    vv::Popup& question = vv::ui::makePopup(shop, "ResetAllPrefsQuestion", kSheet, {{560, 280}});
    GameObject& q = question.gameObject();
    localText(q, "Title", "shop.reset_question", {{520, 56}, {0, -50}, {0.5f, 1}}, 34, TextAnchor::MiddleCenter, kGold);
    localButton(q, "Yes", "shop.delete", {{200, 64}, {-115, 44}, {0.5f, 0}}, Color::fromBytes(200, 60, 60))
        .onClick.bind(menu, &ride::UI_levels::HardReset);
    localButton(q, "No", "reset.no", {{200, 64}, {115, 44}, {0.5f, 0}}, kButton).onClick.bind(question, &vv::Popup::close);
    // The reset button calls Shop::ResetAllPrefs instead of opening this popup, so the shop needs
    // a reference to it.
    s.resetQuestion = &question;
}

} // namespace

void buildShopPanel(GameObject& canvas, vv::Button& opener, ride::UI_levels& menu, const EconomyValues& values) {
    const cart::Skins skins = cart::makeSkins();
    // Both checks disappear when NDEBUG is defined, so try a change to the skins or the price
    // arrays in a build with asserts on. mismatches must come back empty for the arrays to count
    // as agreeing.
    assert(skins.dravoMain.size() == skins.dravoSecondary.size() && "one secondary paint per cart skin");
    assert(mismatches(values, 6, static_cast<int>(skins.shirts.size())).empty() && "the shop's arrays disagree");

    vv::Popup& popup = vv::ui::makePopup(canvas, "Shop", kSheet, {{1120, 640}});
    GameObject& p = popup.gameObject();
    auto& shop = p.addComponent<economy::Shop>();
    shop.UIlevels = &menu;
    shop.Stabilizer_prices = values.Stabilizer_prices;
    shop.Power_prices = values.Power_prices;
    shop.Capacity_prices = values.Capacity_prices;
    shop.tshirt_prices = values.tshirt_prices;
    shop.dravo_prices = values.dravo_prices;
    localText(p, "Title", "shop.title", {{400, 60}, {0, -34}, {0.5f, 1}}, 42, TextAnchor::MiddleCenter, kGold);

    // Fully transparent: this panel only groups the rows and pins them to the popup's top right
    // corner.
    GameObject& lines = panel(p, "Lines", {{620, 400}, {-24, -80}, {1, 1}}, Color{0, 0, 0, 0});
    // On screen in this order; `buttons` keeps the order Stabilizer, Power, Capacity, shirt, cart.
    vv::Button& stabilizer = line(lines, 0, {"Stabilizer", "shop.stabilizer", "Stabilizer_txt", "Stabilizer_price", "BuyStabilizer"},
                                  shop.Stabilizer_txt, shop.Stabilizer_price);
    vv::Button& capacity = line(lines, 1, {"Capacity", "shop.capacity", "Capacity_txt", "Capacity_price", "BuyCapacity"},
                                shop.Capacity_txt, shop.Capacity_price);
    vv::Button& power = line(lines, 2, {"Power", "shop.power", "Power_txt", "Power_price", "BuyPower"}, shop.Power_txt, shop.Power_price);
    vv::Button& shirt = line(lines, 3, {"Shirt", "shop.shirt", "Tshirt_skin_txt", "tshirt_price_txt", "BuyTShirtSkin"},
                             shop.Tshirt_skin_txt, shop.tshirt_price_txt);
    vv::Button& dravo = line(lines, 4, {"Cart", "shop.cart", "Dravo_skin_txt", "dravo_price_txt", "BuyDravoSkin"},
                             shop.Dravo_skin_txt, shop.dravo_price_txt);
    stabilizer.onClick.bind(shop, &economy::Shop::BuyStabilizer);
    power.onClick.bind(shop, &economy::Shop::BuyPower);
    capacity.onClick.bind(shop, &economy::Shop::BuyCapacity);
    shirt.onClick.bind(shop, &economy::Shop::BuyTShirtSkin);
    dravo.onClick.bind(shop, &economy::Shop::BuyDravoSkin);
    // The index here differs from the row: buttons[1] is Power, while row 1 on screen is Capacity.
    // Moving a row must not move its entry in this list.
    for (vv::Button* b : {&stabilizer, &power, &capacity, &shirt, &dravo}) shop.buttons.emplace_back(&b->gameObject());

    // Two models need a longer eye distance. A view of 40° covers 2 × 2.6 × tan 20° ≈ 1.9 units at
    // the default distance, less than the 2.5 between the models; at 5.4 it covers about 3.9.
    const cart::CartLook look =
        previewRig(p, "ShopPreview", 500, {{kPreviewWidth, kPreviewHeight}, {40, -30}, {0, 0.5f}}, 5.4f);
    // Placed by its left edge: the pivot is the anchor point.
    p.find("Preview")->getComponent<vv::RectTransform>()->pivot = {0, 0.5f};
    shop.preview = &cart::wearSkins(*look.root, look, skins);
    // The next skins beside the worn ones; the shop dresses them, so their manager never starts.
    GameObject& rig = *look.root->parent();
    // Replaces the centred position set by previewRig. The eye looks along −x, so −z is the left
    // of the picture: the worn skins stand on the side of the "NowLabel" text at 120, the next
    // ones on the side of nextBonus_txt at 300.
    look.root->transform().setLocalPosition({0, 0.45f, -1.25f});
    const cart::CartLook next = cart::buildCartModel(rig.scene(), rig);
    next.root->transform().setLocalPosition({0, 0.45f, 1.25f});
    economy::SkinManager& nextWear = cart::wearSkins(*next.root, next, skins);
    nextWear.setEnabled(false);
    shop.nextPreview = &nextWear;
    // previewRig put the turntable on this panel with the first model in its list; adding the
    // second lets one component handle both.
    p.getComponent<economy::ShopTurntable>()->models.emplace_back(next.root);
    localText(p, "NowLabel", "shop.now", {{160, 30}, {120, -200}, {0, 0.5f}}, 20, TextAnchor::MiddleCenter, kHint);
    shop.nextBonus_txt = &text(p, "nextBonus_txt", "", {{160, 30}, {300, -200}, {0, 0.5f}}, 22,
                               TextAnchor::MiddleCenter, kGold);

    // The button's own caption is empty because the offer is laid out as separate parts: heart,
    // amount, coin, price.
    vv::Button& hearts = button(p, "Buy100Hearts", "", {{300, 64}, {-24, 40}, {1, 0}}, kHeart);
    icon(hearts.gameObject(), "Heart", icons::heart(), Color::white(), {{36, 36}, {14, 0}, {0, 0.5f}});
    text(hearts.gameObject(), "Amount", "100", {{70, 40}, {56, 0}, {0, 0.5f}}, 26, TextAnchor::MiddleLeft);
    icon(hearts.gameObject(), "Coin", icons::coin(), kGold, {{30, 30}, {140, 0}, {0, 0.5f}});
    shop.hearts_price_txt = &text(hearts.gameObject(), "hearts_price_txt", std::to_string(values.heartPackPrice),
                                  {{110, 40}, {176, 0}, {0, 0.5f}}, 26, TextAnchor::MiddleLeft);
    shop.heartsPackPrice = values.heartPackPrice;
    // A lambda instead of bind, because Buy100Hearts takes the price. The price is captured by
    // value, so values needn't outlive this call, and the Ref is tested in case the shop is gone
    // by the time of the click.
    hearts.onClick.addListener([ref = vv::Ref<economy::Shop>(shop), price = values.heartPackPrice] {
        if (ref) ref->Buy100Hearts(price);
    });

    skinsPanel(p, skins);
    // Depends on the name that skinsPanel gives its popup; rename both together.
    vv::Popup& skinsPopup = *p.find("SkinsPanel")->getComponent<vv::Popup>();
    localButton(p, "Skins", "shop.skins", {{200, 56}, {140, 40}, {0, 0}}, kButton).onClick.bind(skinsPopup, &vv::Popup::open);
    resetQuestion(p, shop, menu);
    localButton(p, "ResetAllPrefs", "shop.reset_all", {{180, 56}, {-344, 40}, {1, 0}}, kMuted)
        .onClick.bind(shop, &economy::Shop::ResetAllPrefs);
    closeButton(p, kMuted).onClick.bind(popup, &vv::Popup::close);

    opener.onClick.bind(popup, &vv::Popup::open);
}

} // namespace velvane::content
