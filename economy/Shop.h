#pragma once
// The shop panel of "Levels": five lines (the Stabilizer, Power and Capacity upgrades, the
// shirt skin and the cart skin), each a stored key, a level label, a price label, a price list
// in coins and a buy button (`buttons`, in the order Stabilizer, Power, Capacity, shirt,
// cart). Entry k of a list is the price of going from stored value k - 1 to k; entry 0 is
// never charged. With a list of length L an upgrade stops at L - 2 and a skin at L - 1; at
// the limit the button hides and the price label keeps the price last shown. Prices the
// player cannot pay show in unaffordableColor. A stored value below 0 or past its list shows
// clamped with one log line, is not for sale, and stays as stored.
// The view refreshes at start and after every purchase, with the menu's coin and heart
// counters (UI_levels on the object tagged "script").
#include <string_view>
#include <vector>

#include "common/ProfileKeys.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vv {
class Popup;
class Text;
} // namespace vv
namespace velvane::ride {
class UI_levels;
}

namespace velvane::economy {

class SkinManager;

class Shop : public vv::Behaviour<Shop> {
public:
    vv::Ref<vv::Text> Stabilizer_txt, Power_txt, Capacity_txt, Tshirt_skin_txt, Dravo_skin_txt;
    vv::Ref<vv::Text> Stabilizer_price, Power_price, Capacity_price, tshirt_price_txt, dravo_price_txt;
    std::vector<int> Stabilizer_prices, Power_prices, Capacity_prices, tshirt_prices, dravo_prices;
    std::vector<vv::Ref<vv::GameObject>> buttons;
    int Stabilizer_lvl = 0, Power_lvl = 0, Capacity_lvl = 0;
    int tshirtSkin_id = 0, dravoSkin_id = 0;
    vv::Ref<ride::UI_levels> UIlevels;
    // Asked before ResetAllPrefs deletes anything; its answer is the scene's.
    vv::Ref<vv::Popup> resetQuestion;
    // The heart pack's price label, dimmed like the others while the coins fall short.
    vv::Ref<vv::Text> hearts_price_txt;
    int heartsPackPrice = 0;
    // The shop's rider and cart: they wear the skins the view shows; beside them nextPreview
    // wears the next of each, and nextBonus_txt says what that adds to the style multiplier
    // ("+0.33x"), or that these are the top skins.
    vv::Ref<SkinManager> preview;
    vv::Ref<SkinManager> nextPreview;
    vv::Ref<vv::Text> nextBonus_txt;
    vv::Color affordableColor = vv::Color::white();
    vv::Color unaffordableColor{1, 1, 1, 0.35f};

    void start() override;

    void UpdateShopView();
    void ShowActualPrice(int item_lvl, const std::vector<int>& price_array, vv::Text* text_label,
                         common::IntKey pref_name, vv::GameObject* buy_button, bool needIncrement);
    void BuyItem(common::IntKey ID, const std::vector<int>& array);
    void BuyStabilizer();
    void BuyPower();
    void BuyCapacity();
    void BuyTShirtSkin();
    void BuyDravoSkin();
    // 100 hearts for price coins; the view and the counters refresh.
    void Buy100Hearts(int price);
    // Opens resetQuestion; deleting and reloading is the answer's.
    void ResetAllPrefs();

private:
    // The highest stored value of the key's line: L - 2 for an upgrade, L - 1 for a skin.
    static int limitOf(common::IntKey key, const std::vector<int>& prices);
    // The stored value as the labels show it: clamped to 0..limit, with one log line the first
    // time a view finds it outside.
    int shownValue(common::IntKey key, const std::vector<int>& prices);

    void showNextSkins(int shirt, int dravo);

    bool m_viewShown = false;
};

} // namespace velvane::economy
