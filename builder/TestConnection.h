#pragma once
// The developer's snap harness: its object follows the last piece of levelParent, and
// addModule clones the module whose index the text field holds and snaps the clone's first
// socket onto the last piece's first free socket. A field that is no index into
// possibleModules adds nothing; without a free socket the clone stays where it was made.
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace vv {
class InputField;
}
namespace velvane::snapping {
class SnapSocket;
}

namespace velvane::builder {

class TestConnection : public vv::Behaviour<TestConnection> {
public:
    vv::Ref<vv::GameObject> target;
    vv::Vector3 target_Offset;
    float smooth = 1;
    vv::Vector3 horizontal_offset;
    vv::Ref<vv::InputField> Textfield;
    vv::Ref<vv::GameObject> levelParent;
    vv::Ref<snapping::SnapSocket> socket1, socket2;
    std::vector<vv::Ref<vv::GameObject>> possibleModules;

    void update() override;
    void addModule();
    snapping::SnapSocket* GetFreeSocket(vv::GameObject& module) const;
};

} // namespace velvane::builder
