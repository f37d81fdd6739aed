#pragma once
// Sample marker of a piece meant to be turned by the player; it has no behaviour.
#include "platform/core/Component.h"

namespace velvane::snapping {

class InGameRotatableSnapPiece : public vv::Behaviour<InGameRotatableSnapPiece> {};

} // namespace velvane::snapping
