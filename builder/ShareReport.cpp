#include "builder/ShareReport.h"

#include <string>

#include "builder/BuilderManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace velvane::builder {
namespace {

const vv::Color kTick = vv::Color::fromBytes(60, 200, 90);
const vv::Color kCross = vv::Color::fromBytes(220, 60, 60);

// "coins 10: at most 9 to share": the count and the side of the open range it misses.
std::string bound(const char* what, int count, int low, int high) {
    const std::string head = std::string(what) + " " + std::to_string(count) + ": ";
    if (count <= low) return head + "at least " + std::to_string(low + 1) + " to share";
    if (count >= high) return head + "at most " + std::to_string(high - 1) + " to share";
    return head + "fits (" + std::to_string(low + 1) + " to " + std::to_string(high - 1) + ")";
}

} // namespace

bool ShareReport::GetFitRequirements() const {
    return BM && BM->isFinishPlaced() && BM->isCoinsEnough() && BM->isPowerEnough() && BM->isModulesEnough();
}

void ShareReport::SetStatusRequirements() {
    if (!BM) return;
    const BuilderManager& b = *BM;
    const bool met[] = {b.isFinishPlaced(), b.isCoinsEnough(), b.isPowerEnough(), b.isModulesEnough()};
    const std::string texts[] = {b.finishPlaced ? "finish: placed" : "finish: one is needed to share",
                                 bound("coins", b.curCoins, 0, b.maxCoins), bound("power-ups", b.curPower, 0, b.maxPower),
                                 bound("modules", b.moduleCount(), b.minModulesCount, b.maxModulesCount)};
    for (size_t i = 0; i < 4; ++i) {
        if (requirementsImages[i]) requirementsImages[i]->color = met[i] ? kTick : kCross;
        if (requirementsTexts[i]) requirementsTexts[i]->text = texts[i];
    }
}

void ShareReport::Show() {
    SetStatusRequirements();
    const bool fit = GetFitRequirements();
    if (panel) panel->setActive(true);
    if (notfit) notfit->setActive(!fit);
    if (ready) ready->setActive(fit);
}

void ShareReport::Hide() {
    if (panel) panel->setActive(false);
}

} // namespace velvane::builder
