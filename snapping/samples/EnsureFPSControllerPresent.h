#pragma once
// Sample check: before its first frame, logs an error when the scene has no camera at all.
#include "platform/core/Component.h"

namespace velvane::snapping {

class EnsureFPSControllerPresent : public vv::Behaviour<EnsureFPSControllerPresent> {
public:
    void start() override;
};

} // namespace velvane::snapping
