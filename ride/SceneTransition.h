#pragma once
// A button's way to another scene: PerformTransition logs "pressed", sets the time scale to 1
// and, unless the lives check stops it (NeedsLivesCheck with "hearts" at 0 or below shows
// NoHeartsPopup instead), fades through color for duration seconds into scene (the UI kit's
// SceneFader). With AutoLoad it performs itself before its first frame.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace velvane::ride {

class SceneTransition : public vv::Behaviour<SceneTransition> {
public:
    bool NeedsLivesCheck = false;
    bool AutoLoad = false;
    vv::Ref<vv::GameObject> NoHeartsPopup;
    std::string scene = "<Insert scene name>";
    float duration = 1;
    vv::Color color = vv::Color::black();

    void start() override;
    void PerformTransition();
};

} // namespace velvane::ride
