/*
 * Ties a slider's range to a list's row count and copies the slider's value back to the list's
 * position.
 */
#include "accounts/scrollRanking.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace velvane::accounts {

void scrollRanking::UpdateCount() {
    if (!content || !sldr) return;
    child_count = static_cast<int>(content->gameObject().childCount());
    scroll_lenght = child_height * static_cast<float>(child_count);
    sldr->setMaxValue(scroll_lenght);
    // The minimum is set before the value, which is read back from it.
    sldr->setMinValue(content->anchoredPosition.y);
    sldr->setValue(sldr->minValue());
}

void scrollRanking::Scrolling() {
    if (content && sldr) content->anchoredPosition = {0, sldr->value()};
}

} // namespace velvane::accounts
