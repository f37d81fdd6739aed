/*
 * Shows and sells from the stored profile, which is the only truth: the level and skin fields are
 * copies rewritten by each view. UpdateShopView reads the five keys, clamps them, then fills
 * labels, buttons, previews and counters. A purchase reads the store again, changes it and calls
 * UpdateShopView, so no label is edited on its own. View and purchase take their upper bound from
 * limitOf and have to keep agreeing on it.
 */
#include "economy/Shop.h"

#include <algorithm>
#include <string>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Rounding.h"
#include "common/Saturating.h"
#include "economy/SkinManager.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Text.h"
#include "ride/UI_levels.h"

namespace velvane::economy {
namespace {

using common::IntKey;
using common::Profile;
using common::concat;
namespace keys = common::keys;

// Upgrades are known by key name, and any other key is treated as a skin. A new upgrade has to be
// added here, or its limit comes out one too high.
bool isUpgrade(IntKey key) {
    return key.name == keys::stabilizer.name || key.name == keys::power.name || key.name == keys::capacity.name;
}

void setText(const vv::Ref<vv::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}

} // namespace

void Shop::start() {
    if (!UIlevels)
        if (vv::GameObject* script = engine().findWithTag("script")) UIlevels = script->getComponent<ride::UI_levels>();
    UpdateShopView();
}

// With 5 prices an upgrade stops at 3 and a skin at 4. The floor of 0 covers empty and one-entry
// lists and keeps the range valid for std::clamp, which needs its upper bound not below the lower.
int Shop::limitOf(IntKey key, const std::vector<int>& prices) {
    return std::max(static_cast<int>(prices.size()) - (isUpgrade(key) ? 2 : 1), 0);
}

int Shop::shownValue(IntKey key, const std::vector<int>& prices) {
    const int stored = Profile::get(key);
    const int limit = limitOf(key, prices);
    const int shown = std::clamp(stored, 0, limit);
    if (shown != stored && !m_viewShown)
        common::gameWarning(concat("shop: stored ", key.name, " ", stored, " is outside 0-", limit, ": shown as ",
                                   shown, ", not for sale"));
    return shown;
}

void Shop::UpdateShopView() {
    const int stabilizer = shownValue(keys::stabilizer, Stabilizer_prices);
    const int power = shownValue(keys::power, Power_prices);
    const int capacity = shownValue(keys::capacity, Capacity_prices);
    const int shirt = shownValue(keys::shirtSkinId, tshirt_prices);
    const int dravo = shownValue(keys::dravoSkinId, dravo_prices);
    // Set only after all five keys are read, so each line that is out of range gets its log entry
    // in the first view and later views stay quiet.
    m_viewShown = true;
    // Stored values count from 0 and labels from 1. The upgrade fields below take the label's
    // number, while the two skin ids keep the stored one; ShowActualPrice relies on that
    // difference.
    setText(Stabilizer_txt, stabilizer + 1);
    setText(Power_txt, power + 1);
    setText(Capacity_txt, capacity + 1);
    setText(Tshirt_skin_txt, shirt + 1);
    setText(Dravo_skin_txt, dravo + 1);
    Stabilizer_lvl = stabilizer + 1;
    Power_lvl = power + 1;
    Capacity_lvl = capacity + 1;
    tshirtSkin_id = shirt;
    dravoSkin_id = dravo;

    // The indices follow the order of `buttons`, not the order of these calls. A list that is too
    // short gives null, which ShowActualPrice accepts.
    auto button = [this](size_t i) { return i < buttons.size() ? buttons[i].get() : nullptr; };
    ShowActualPrice(Stabilizer_lvl, Stabilizer_prices, Stabilizer_price.get(), keys::stabilizer, button(0), true);
    ShowActualPrice(Capacity_lvl, Capacity_prices, Capacity_price.get(), keys::capacity, button(2), true);
    ShowActualPrice(Power_lvl, Power_prices, Power_price.get(), keys::power, button(1), true);
    ShowActualPrice(tshirtSkin_id, tshirt_prices, tshirt_price_txt.get(), keys::shirtSkinId, button(3), true);
    ShowActualPrice(dravoSkin_id, dravo_prices, dravo_price_txt.get(), keys::dravoSkinId, button(4), true);
    if (hearts_price_txt)
        hearts_price_txt->color = Profile::coins() >= heartsPackPrice ? affordableColor : unaffordableColor;
    if (preview) {
        preview->setShirtMaterial(shirt);
        preview->setDravoMaterial(dravo);
    }
    showNextSkins(shirt, dravo);
    if (UIlevels) UIlevels->UpdateCoinsCount();
}

void Shop::showNextSkins(int shirt, int dravo) {
    if (!nextPreview) return;
    const int shirts = static_cast<int>(nextPreview->t_shirt_materials.size());
    const int dravos = static_cast<int>(nextPreview->DravoMainMaterials.size());
    // One step up, held at the last material: with 3 shirts, shirt 0 previews 1 and shirt 2 stays
    // at 2. The bound comes from the preview's materials, not from the price list.
    const int nextShirt = std::min(shirt + 1, std::max(shirts - 1, 0));
    const int nextDravo = std::min(dravo + 1, std::max(dravos - 1, 0));
    nextPreview->setShirtMaterial(nextShirt);
    nextPreview->setDravoMaterial(nextDravo);
    if (!nextBonus_txt) return;
    // Each skin counts as its index over the number of materials, as in SkinManager::start, so one
    // step adds one share. With 3 shirts and 4 carts, a step in both gives 1/3 + 1/4, shown as
    // 0.58. An empty list is left out, which avoids dividing by 0.
    double bonus = 0;
    if (shirts > 0) bonus += static_cast<double>(nextShirt - shirt) / shirts;
    if (dravos > 0) bonus += static_cast<double>(nextDravo - dravo) / dravos;
    if (bonus > 0)
        vv::localize(*nextBonus_txt, "shop.next_bonus", {concat(common::roundTo(bonus, 2))});
    else
        vv::localize(*nextBonus_txt, "shop.top_skins");
}

// The first test suits both kinds because item_lvl differs: with 5 prices an upgrade passes stored
// + 1 and last sells at stored 2 (3 < 4), a skin passes stored and last sells at 3. The raw stored
// value is tested as well, since item_lvl comes from the clamped one and would hide a bad value.
void Shop::ShowActualPrice(int item_lvl, const std::vector<int>& price_array, vv::Text* text_label, IntKey pref_name,
                           vv::GameObject* buy_button, bool needIncrement) {
    const int length = static_cast<int>(price_array.size());
    const int stored = Profile::get(pref_name);
    const int entry = needIncrement ? stored + 1 : stored;
    // At the limit, or a stored value the list does not know: nothing to buy.
    const bool forSale = item_lvl < length - 1 && stored >= 0 && stored <= limitOf(pref_name, price_array) &&
                         entry >= 0 && entry < length;
    // The button is set before the label is checked, so a line without a price label still shows
    // or hides it.
    if (buy_button) buy_button->setActive(forSale);
    if (!forSale || !text_label) return;
    const int price = price_array[static_cast<size_t>(entry)];
    text_label->text = std::to_string(price);
    text_label->color = Profile::coins() >= price ? affordableColor : unaffordableColor;
}

// Repeats the limits against the store instead of relying on a hidden button. With stored 1, 500
// coins and entry 2 at 300, it stores 2 and leaves 200 coins. Too few coins change nothing and log
// nothing.
void Shop::BuyItem(IntKey ID, const std::vector<int>& array) {
    const int coins = Profile::coins();
    const int stored = Profile::get(ID);
    // The bounds come before the list is read. With 5 prices an upgrade is charged entries 1 to 3
    // and a skin entries 1 to 4.
    if (stored < 0 || stored >= limitOf(ID, array) || stored + 1 >= static_cast<int>(array.size())) {
        common::gameWarning(concat("shop: ", ID.name, " ", stored, " is not for sale"));
    } else if (const int price = array[static_cast<size_t>(stored + 1)]; coins >= price) {
        Profile::set(ID, stored + 1);
        Profile::set(keys::coins, coins - price);
    }
    // Runs after a refusal too, so the panel matches the store again whatever the press did.
    UpdateShopView();
}

void Shop::BuyStabilizer() { BuyItem(keys::stabilizer, Stabilizer_prices); }
void Shop::BuyPower() { BuyItem(keys::power, Power_prices); }
void Shop::BuyCapacity() { BuyItem(keys::capacity, Capacity_prices); }
void Shop::BuyTShirtSkin() { BuyItem(keys::shirtSkinId, tshirt_prices); }
void Shop::BuyDravoSkin() { BuyItem(keys::dravoSkinId, dravo_prices); }

// Charges the price the caller passes, while the label's colour is judged by heartsPackPrice, so
// the two have to be kept equal.
void Shop::Buy100Hearts(int price) {
    const int coins = Profile::coins();
    if (coins < price) return;
    Profile::set(keys::coins, coins - price);
    Profile::set(keys::hearts, common::addSaturated(Profile::hearts(), 100));
    UpdateShopView();
}

void Shop::ResetAllPrefs() {
    if (!resetQuestion) {
        common::gameWarning("shop: no reset question; nothing is deleted");
        return;
    }
    resetQuestion->open();
}

} // namespace velvane::economy
