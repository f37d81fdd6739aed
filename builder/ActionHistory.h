#pragma once
// One record of the builder's history: what was done to which module, with the pose given at
// the time (the builder records additions with the pose before the snap). Building a record
// writes one log line. Plain data; the builder keeps the list and nothing reads it back.
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace vv {
class GameObject;
}

namespace velvane::builder {

enum class ActionType { Move = 0, Remove = 1, Add = 2 };

const char* actionTypeName(ActionType type);

struct ActionHistory {
    ActionType actionType = ActionType::Add;
    vv::Ref<vv::GameObject> target;
    vv::Vector3 pos;
    vv::Vector3 rot; // Euler degrees
    bool wasSnapped = false;
    vv::Ref<vv::GameObject> snapTarget;
    int indx = 0;

    ActionHistory(ActionType type, vv::GameObject& target, vv::Vector3 pos, vv::Vector3 rot, int indx = 0);
};

} // namespace velvane::builder
