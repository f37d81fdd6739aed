/*
 * Trades coins for hearts through the stored profile and keeps copies of both balances for the
 * view. Enabling and starting reload the copies and redraw; BuyHearts() reloads them once more
 * before checking the price, so a balance changed elsewhere while the popup was open is not
 * overwritten with an old one.
 */
#include "economy/SpendCoinsButton.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/Saturating.h"
#include "economy/Closing.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "ride/UI_levels.h"

namespace velvane::economy {

using common::Profile;

bool SpendCoinsButton::inLevels() const { return engine().activeScene().name() == "Levels"; }

void SpendCoinsButton::readBalances() {
    coins = Profile::coins();
    hearts = Profile::hearts();
}

void SpendCoinsButton::onEnable() {
    readBalances();
    UpdateView();
}

void SpendCoinsButton::start() {
    readBalances();
    if (inLevels())
        if (vv::GameObject* script = engine().findWithTag("script")) UIlevels = script->getComponent<ride::UI_levels>();
    UpdateView();
}

void SpendCoinsButton::UpdateView() {
    const bool enough = coins >= price;
    if (buyButton) buyButton->setInteractable(enough);
    if (textNotEnoughCoins) textNotEnoughCoins->setActive(!enough);
    if (img) img->setActive(enough);
}

void SpendCoinsButton::BuyHearts() {
    readBalances();
    if (coins < price) {
        common::gameLog("You do not have enough coins for it");
        return;
    }
    // The check above guarantees coins >= price: 120 coins at a price of 100 leave 20, and 2
    // hearts become 7.
    coins -= price;
    hearts = common::addSaturated(hearts, kHearts);
    Profile::set(common::keys::coins, coins);
    Profile::set(common::keys::hearts, hearts);
    if (inLevels() && UIlevels) UIlevels->UpdateCoinsCount();
    // The remaining coins may not cover a second purchase, so the button is judged again.
    UpdateView();
    close(parent.get());
}

} // namespace velvane::economy
