/*
 * Fills in a level popup. Each setter writes its own part and skips references that are not set,
 * so they can be called in any order.
 */
#include "ride/PlayPopup.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Text.h"
#include "ride/SceneTransition.h"

namespace velvane::ride {

void PlayPopup::SetLevel(const std::string& scene) {
    if (st) st->scene = scene;
}

void PlayPopup::setTextLevel(int l) {
    if (Level_num) vv::localize(*Level_num, "level_n", {std::to_string(l + 1)});
    // The score is looked up by the zero-based index, though level 0 is labelled with 1.
    if (best_score) best_score->text = std::to_string(common::Profile::levelScore(l));
}

void PlayPopup::SetAchievedStars(int stars) {
    if (stars < 0 || stars > 3) return;
    vv::Image* images[] = {leftStarImage.get(), middleStarImage.get(), rightStarImage.get()};
    // Stars fill from the left: 2 enables left and middle.
    for (int i = 0; i < 3; ++i)
        if (images[i]) images[i]->color = i < stars ? enabledColor : disabledColor;
}

} // namespace velvane::ride
