#pragma once
// The level popup, beside a kit Popup on a clone of its template: the level line, the stored
// best score, three star images (enabled or disabled colour) and the play button's
// transition (st), whose scene SetLevel chooses.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vv {
class Image;
class Text;
} // namespace vv

namespace velvane::ride {

class SceneTransition;

class PlayPopup : public vv::Behaviour<PlayPopup> {
public:
    vv::Ref<SceneTransition> st;
    vv::Ref<vv::Text> Level_num;
    vv::Ref<vv::Text> best_score;
    vv::Color enabledColor = vv::Color::white();
    vv::Color disabledColor{1, 1, 1, 0.25f};
    vv::Ref<vv::Image> leftStarImage;
    vv::Ref<vv::Image> middleStarImage;
    vv::Ref<vv::Image> rightStarImage;

    void SetLevel(const std::string& scene);
    // l: zero-based level index.
    void setTextLevel(int l);
    // 0 to 3 stars; any other count changes nothing.
    void SetAchievedStars(int stars);
};

} // namespace velvane::ride
