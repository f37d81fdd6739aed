#pragma once
// The seam between the menus and the rating side: the rating client registers one
// implementation when it starts; while none is registered the menus take their offline path.
// Every call answers once, on the main thread, with a flag: true when the server took it.
#include <functional>
#include <string>

#include "common/ServiceSlot.h"
#include "platform/core/Event.h"

namespace velvane::common {

class RatingService : public ServiceSlot<RatingService> {
public:
    using Answer = std::function<void(bool ok)>;

    virtual ~RatingService() = default;

    // True while the player plays without an account: nothing goes to the server then.
    virtual bool WithoutAcc() const = 0;
    // False while the rating side holds pushes back (no login has reconciled the stored
    // profile with the account yet): the menu takes its not-sent path then.
    virtual bool canPush() const { return true; }
    virtual void Auth(const std::string& login, const std::string& password, Answer answer) = 0;
    virtual void SendRank(int globalScore, Answer answer) = 0;
    // The progress record of the stored profile.
    virtual void SendDataToServer(Answer answer) = 0;

    // Raised by the rating side when the stored profile was replaced (a new profile) or
    // reconciled with the server (a restore, or one that left the local progress): a menu on
    // screen refreshes in place, and pushes what is pending.
    static vv::Event<>& profileChanged() {
        static vv::Event<> event;
        return event;
    }
};

} // namespace velvane::common
