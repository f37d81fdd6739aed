/*
 * Compares the builder's finish flag, coins, power-ups and module count with the sharing limits
 * and shows the outcome. Show refreshes the four rows, takes the overall verdict from
 * GetFitRequirements, then opens the panel with either notfit or ready. Rows and verdict each
 * query the builder themselves, so a new requirement has to be added to both.
 */
#include "builder/ShareReport.h"

#include <string>

#include "builder/BuilderManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/LocalizedText.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::builder {
namespace {

const vv::Color kTick = vv::Color::fromBytes(60, 200, 90);
const vv::Color kCross = vv::Color::fromBytes(220, 60, 60);

// "coins 10: at most 9 to share": the count and the side of the open range it misses.
void bound(vv::Text& text, const char* what, int count, int low, int high) {
    const std::string name = vv::Localization::text(what), n = std::to_string(count);
    // Both limits are exclusive: with low 0 and high 10, a count of 0 is told at least 1, a count
    // of 10 at most 9, and 1 to 9 fit.
    if (count <= low) {
        vv::localize(text, "builder.share_low", {name, n, std::to_string(low + 1)});
    } else if (count >= high) {
        vv::localize(text, "builder.share_high", {name, n, std::to_string(high - 1)});
    } else {
        vv::localize(text, "builder.share_fits", {name, n, std::to_string(low + 1), std::to_string(high - 1)});
    }
}

} // namespace

// Without a BM the answer is false, so Show reports notfit.
bool ShareReport::GetFitRequirements() const {
    return BM && BM->isFinishPlaced() && BM->isCoinsEnough() && BM->isPowerEnough() && BM->isModulesEnough();
}

void ShareReport::SetStatusRequirements() {
    if (!BM) return;
    const BuilderManager& b = *BM;
    // The order must match requirementsImages and requirementsTexts. All four are evaluated here,
    // so a row after a failed one still gets its own mark.
    const bool met[] = {b.isFinishPlaced(), b.isCoinsEnough(), b.isPowerEnough(), b.isModulesEnough()};
    for (size_t i = 0; i < 4; ++i)
        if (requirementsImages[i]) requirementsImages[i]->color = met[i] ? kTick : kCross;
    if (requirementsTexts[0]) vv::localize(*requirementsTexts[0], b.finishPlaced ? "builder.share_finish_ok" : "builder.share_finish_no");
    // The low bound of 0 makes the text ask for at least one coin, and the next row for at least
    // one power-up.
    if (requirementsTexts[1]) bound(*requirementsTexts[1], "builder.share_coins", b.curCoins, 0, b.maxCoins);
    if (requirementsTexts[2]) bound(*requirementsTexts[2], "builder.share_power", b.curPower, 0, b.maxPower);
    if (requirementsTexts[3])
        bound(*requirementsTexts[3], "builder.share_modules", b.moduleCount(), b.minModulesCount, b.maxModulesCount);
}

void ShareReport::Show() {
    SetStatusRequirements();
    const bool fit = GetFitRequirements();
    if (panel) panel->setActive(true);
    if (notfit) notfit->setActive(!fit);
    if (ready) ready->setActive(fit);
}

// Leaves notfit and ready as they are, since Show sets both again.
void ShareReport::Hide() {
    if (panel) panel->setActive(false);
}

} // namespace velvane::builder
