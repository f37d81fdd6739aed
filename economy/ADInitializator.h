#pragma once
// Starts the advert service before its first frame, with gameId, unless something already has.
#include <string>

#include "platform/core/Component.h"

namespace velvane::economy {

class ADInitializator : public vv::Behaviour<ADInitializator> {
public:
    std::string gameId;

    void start() override;
};

} // namespace velvane::economy
