#pragma once
// The no-hearts popups' trade: 5 hearts for `price` coins. Each time the popup opens it reads
// the balances and dims its button (showing textNotEnoughCoins, hiding img) while the coins
// fall short. BuyHearts pays, refreshes the menu's counters in "Levels" and closes `parent`.
#include "platform/core/Component.h"

namespace vv {
class Button;
}
namespace velvane::ride {
class UI_levels;
}

namespace velvane::economy {

class SpendCoinsButton : public vv::Behaviour<SpendCoinsButton> {
public:
    static constexpr int kHearts = 5;

    int price = 0;
    int coins = 0;
    int hearts = 0;
    vv::Ref<ride::UI_levels> UIlevels;
    vv::Ref<vv::Button> buyButton;
    vv::Ref<vv::GameObject> textNotEnoughCoins;
    vv::Ref<vv::GameObject> img;
    vv::Ref<vv::GameObject> parent;

    void onEnable() override;
    void start() override;

    void BuyHearts();
    void UpdateView();

private:
    bool inLevels() const;
    void readBalances();
};

} // namespace velvane::economy
