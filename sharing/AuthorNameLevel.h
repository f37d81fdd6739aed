#pragma once
// The author line of the community ride's win popup: "\n" + the author of the carrier's chosen
// level, set once before the first frame. Main thread.
#include <string>

#include "platform/core/Component.h"

namespace velvane::sharing {

class AuthorNameLevel : public vv::Behaviour<AuthorNameLevel> {
public:
    vv::Ref<vv::GameObject> temp;

    void start() override;
    // "" without a carrier or when its index misses its list.
    std::string GetAuthorName() const;
};

} // namespace velvane::sharing
