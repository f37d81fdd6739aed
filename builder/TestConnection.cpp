/*
 * Lets a developer append modules by index and watch the chain grow. update keeps this object
 * trailing the last child of levelParent, while addModule parses the text field, looks for a free
 * socket on that same last child, clones the chosen module and snaps the two together.
 */
#include "builder/TestConnection.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "builder/ModuleNames.h"
#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/ui/InputField.h"
#include "snapping/SnapSocket.h"

namespace velvane::builder {

void TestConnection::update() {
    if (!levelParent || levelParent->childCount() == 0) return;
    // Replaces whatever target held before, so a piece added last is followed from the next
    // update.
    target = &levelParent->child(levelParent->childCount() - 1);
    const vv::Vector3 goal = target->transform().position() + target_Offset + horizontal_offset;
    // The default smooth of 1 covers a tenth of the remaining distance each frame; 10 or more
    // jumps straight to the goal.
    transform().setPosition(vv::lerp(transform().position(), goal, std::clamp(smooth * 0.1f, 0.0f, 1.0f)));
}

// Looks through the direct children of "Sockets" in order. A module without that holder gives null
// with no log line.
snapping::SnapSocket* TestConnection::GetFreeSocket(vv::GameObject& module) const {
    if (vv::GameObject* holder = module.find("Sockets")) {
        for (vv::GameObject* child : holder->children())
            if (snapping::SnapSocket* socket = child->getComponent<snapping::SnapSocket>(); socket && !socket->isConnected())
                return socket;
        common::gameLog("no free sockets, sorry");
    }
    return nullptr;
}

void TestConnection::addModule() {
    if (!levelParent || !Textfield || levelParent->childCount() == 0) return;
    const std::string& text = Textfield->text();
    int k = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), k);
    // The whole field must be the number: "3" passes, "3a" stops short of the end, and an empty or
    // overflowing text sets ec. An unset entry in possibleModules is refused too.
    if (ec != std::errc() || end != text.data() + text.size() || k < 0 || k >= static_cast<int>(possibleModules.size()) ||
        !possibleModules[static_cast<size_t>(k)]) {
        common::gameLog("snap test: \"" + text.substr(0, 40) + "\" is no module index");
        return;
    }
    // Looked up before the clone is made, so the last child is certain to be the old piece.
    socket1 = GetFreeSocket(levelParent->child(levelParent->childCount() - 1));
    vv::GameObject& clone = engine().instantiate(*possibleModules[static_cast<size_t>(k)]);
    clone.setName(withoutClone(clone.name()));
    // Cleared first, or a clone without sockets would leave the previous call's socket here to be
    // snapped again.
    socket2 = nullptr;
    if (vv::GameObject* holder = clone.find("Sockets"); holder && holder->childCount() > 0)
        socket2 = holder->child(0).getComponent<snapping::SnapSocket>();
    if (socket1 && socket2) socket2->SnapTo(*socket1, true, true);
}

} // namespace velvane::builder
