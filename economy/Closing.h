#pragma once
// Hides a panel the way its kind closes: a popup shrinks away, anything else is deactivated.
namespace vv {
class GameObject;
}

namespace velvane::economy {

void close(vv::GameObject* panel);

} // namespace velvane::economy
