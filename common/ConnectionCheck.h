#pragma once
// What the menus read of the connectivity check that the accounts side puts on their objects
// (CheckInternetConnection): InternetIsON, the result of its last sample, false until the
// first one. Found with getComponent<ConnectionCheck>() on the object that carries it.
#include "platform/core/Component.h"

namespace velvane::common {

class ConnectionCheck : public vv::Component {
public:
    bool InternetIsON = false;
};

} // namespace velvane::common
