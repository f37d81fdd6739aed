#pragma once
// Scrolls a list with a slider: at start and on UpdateCount(), child_count is the number of
// children of content, scroll_lenght is child_height (canvas units, a row) times child_count,
// and the slider runs from content's present vertical position to scroll_lenght, starting at
// the bottom of its range. Scrolling() (the slider's change) moves content to (0, value).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class RectTransform;
class Slider;
} // namespace vv

namespace velvane::accounts {

class scrollRanking : public vv::Behaviour<scrollRanking> {
public:
    vv::Ref<vv::RectTransform> content;
    vv::Ref<vv::Slider> sldr;
    float child_height = 0;
    int child_count = 0;
    float scroll_lenght = 0;

    void start() override { UpdateCount(); }
    void UpdateCount();
    void Scrolling();
};

} // namespace velvane::accounts
