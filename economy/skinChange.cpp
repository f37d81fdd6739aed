/*
 * A routine started on enable and a key check in update both end in ChangeSkin, so a key press
 * moves the same counters without resetting the routine's wait.
 */
#include "economy/skinChange.h"

#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace velvane::economy {
namespace {

// With 3 skins the index runs 0, 1, 2, 0; an empty list gives 0, for which at() returns null.
int next(int current, size_t count) { return count == 0 || current + 1 >= static_cast<int>(count) ? 0 : current + 1; }

const std::shared_ptr<vv::Material>* at(const std::vector<std::shared_ptr<vv::Material>>& skins, int i) {
    return i >= 0 && static_cast<size_t>(i) < skins.size() ? &skins[static_cast<size_t>(i)] : nullptr;
}

} // namespace

void skinChange::onEnable() { startRoutine(carousel()); }

void skinChange::update() {
    if (vv::Input::getKeyDown(vv::Key::Right)) ChangeSkin();
}

vv::Routine skinChange::carousel() {
    for (;;) {
        co_await vv::seconds(kStepSeconds);
        ChangeSkin();
    }
}

void skinChange::ChangeSkin() {
    cur_skin = next(cur_skin, skins.size());
    cur_skin2 = next(cur_skin2, skins2.size());
    if (auto* m = at(skins2, cur_skin2)) dress(dravo.get(), *m);
    // skins3 shares the counter wrapped by skins2's size; past its own end dravo2 isn't dressed.
    if (auto* m = at(skins3, cur_skin2)) dress(dravo2.get(), *m);
    if (auto* m = at(skins, cur_skin)) dress(tshirt.get(), *m);
}

} // namespace velvane::economy
