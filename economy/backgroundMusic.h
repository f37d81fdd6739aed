#pragma once
// Keeps its object alive across scene loads, before its first frame. Its scene builds a new
// copy on every load: a later copy, finding one alive already, destroys its own object.
#include "platform/core/Component.h"

namespace velvane::economy {

class backgroundMusic : public vv::Behaviour<backgroundMusic> {
public:
    void start() override;
};

} // namespace velvane::economy
