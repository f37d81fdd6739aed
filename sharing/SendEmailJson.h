#pragma once
// The builder's share button: once a local day (stamp "LastShareLevelDate", day and month, no
// year) and only when the level meets the sharing requirements, the current slot's level file
// goes to the level pool unchanged as "CustomLevel<n>.json", n the pool's count + 1 (the pool
// numbers for itself and may store it under another), and the preview maker on the same object
// sends its picture alongside. The status panel shows one of "wait", "done", "error",
// "notready", "notfit" and hides itself once up for more than time_wait seconds. A press while
// an upload runs shows "wait" and starts nothing. Timed routines on the main thread.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class Image;
class Sprite;
} // namespace vv
namespace velvane::builder {
class BuilderManager;
class ShareReport;
} // namespace velvane::builder

namespace velvane::sharing {

class SendEmailJson : public vv::Behaviour<SendEmailJson> {
public:
    vv::Ref<builder::BuilderManager> BM;
    vv::Ref<builder::ShareReport> report; // the requirements' bound texts beside the icons
    int cur_level_indx = 0;
    vv::Ref<vv::GameObject> panel;
    vv::Ref<vv::GameObject> wait, done, error, notready, notfit;
    std::shared_ptr<vv::Sprite> spriteOK, spriteNO;
    std::array<vv::Ref<vv::Image>, 4> requirementsImages;
    float timer = 0;
    float time_wait = 3;

    void update() override;

    void sendEmail();
    void showLabel(const std::string& status);
    bool SendDateAllowed() const;
    void SetSendDate();
    bool GetFitRequirements() const;
    void SetStatusRequirements();
    bool uploading() const { return m_uploading; }

private:
    vv::Routine uploadRoutine();

    bool m_uploading = false;
};

} // namespace velvane::sharing
