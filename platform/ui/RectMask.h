#pragma once
// Clips the drawing and the pointer hits of everything below its object to the object's
// rectangle (a scroll view's viewport). The object's own graphics are not clipped by it.
#include "platform/core/Component.h"

namespace vv {

class RectMask : public Behaviour<RectMask> {};

} // namespace vv
