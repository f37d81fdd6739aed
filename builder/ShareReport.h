#pragma once
// What the share button reports until the upload takes over: the sharing requirements in
// their order (finish, coins, power-ups, module count), each with a tick or a cross and the
// bound it must meet ("coins 10: at most 9 to share"), under "notfit" when one fails, or
// "ready" when all hold. Main thread, from the share button.
#include <array>

#include "platform/core/Component.h"

namespace vv {
class Image;
class Text;
} // namespace vv

namespace velvane::builder {

class BuilderManager;

class ShareReport : public vv::Behaviour<ShareReport> {
public:
    vv::Ref<BuilderManager> BM;
    vv::Ref<vv::GameObject> panel, notfit, ready;
    std::array<vv::Ref<vv::Image>, 4> requirementsImages;
    std::array<vv::Ref<vv::Text>, 4> requirementsTexts;

    // All four requirements, evaluated in order, stopping at the first that fails.
    bool GetFitRequirements() const;
    void SetStatusRequirements();
    void Show();
    void Hide();
};

} // namespace velvane::builder
