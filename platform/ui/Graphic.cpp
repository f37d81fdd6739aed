/*
 * Looks up the rect transform on the graphic's own object at each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vv {

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

} // namespace vv
