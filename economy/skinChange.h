#pragma once
// The skin carousel of the shop's skins panel: every 0.2 s of scaled time, and at each press
// of the right-arrow key, ChangeSkin steps both counters (each wrapping to 0 after its array's
// last index) and dresses tshirt in skins[cur_skin], dravo and dravo2 in skins2 and skins3 at
// cur_skin2. Runs while its object is active.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class Material;
}

namespace velvane::economy {

class skinChange : public vv::Behaviour<skinChange> {
public:
    static constexpr double kStepSeconds = 0.2;

    vv::Ref<vv::GameObject> tshirt, dravo, dravo2;
    std::vector<std::shared_ptr<vv::Material>> skins, skins2, skins3;
    int cur_skin = 0;
    int cur_skin2 = 0;

    void onEnable() override;
    void update() override;

    void ChangeSkin();

private:
    vv::Routine carousel();
};

} // namespace velvane::economy
