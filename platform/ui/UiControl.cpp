/*
 * Finds the RectTransform on the control's own object at each call.
 */
#include "platform/ui/UiControl.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vv {

RectTransform* UiControl::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

} // namespace vv
