/*
 * Names a builder action and logs it as its record is made.
 */
#include "builder/ActionHistory.h"

#include "common/GameLog.h"
#include "platform/core/GameObject.h"

namespace velvane::builder {

const char* actionTypeName(ActionType type) {
    switch (type) {
    case ActionType::Move: return "Move";
    case ActionType::Remove: return "Remove";
    case ActionType::Add: return "Add";
    }
    // Reached only by a value outside the enum, such as a cast 7, which is then named "Add".
    return "Add";
}

// Inside the body, target is the reference parameter, which hides the member of the same name.
ActionHistory::ActionHistory(ActionType type, vv::GameObject& target, vv::Vector3 pos, vv::Vector3 rot, int indx)
    : actionType(type), target(target), pos(pos), rot(rot), indx(indx) {
    // Adding zero prints an angle of −0 as 0.
    common::gameLog("saved ActionHistory " + std::string(actionTypeName(type)) + " module - " + target.name() +
                    " pos- " + vv::toString(pos + vv::Vector3{}) + " rot - " + vv::toString(rot + vv::Vector3{}));
}

} // namespace velvane::builder
