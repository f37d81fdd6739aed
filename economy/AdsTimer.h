#pragma once
// The cool-down between paid adverts of the menu, kept in "NextAdReadyOn" (the default
// date-time text, so it holds over restarts). setTimer() starts it: minutesDelay minutes from
// now. Every physics step while AdsWindow is active it recomputes the countdown
// (setDiffence) and shows timerPanel in place of AdsButtons until the time is up. A stored
// end that does not parse counts as no cool-down (one line); one further off than
// minutesDelay is cut to minutesDelay from now and stored (one line).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"

namespace vv {
class Text;
}

namespace velvane::economy {

class AdsTimer : public vv::Behaviour<AdsTimer> {
public:
    vv::Ref<vv::GameObject> AdsWindow;
    vv::Ref<vv::GameObject> timerPanel;
    vv::Ref<vv::GameObject> AdsButtons;
    float minutesDelay = 10;
    vv::Ref<vv::Text> text_timer;
    // The next allowed advert as last read; the earliest date-time until one is read.
    vv::DateTime date{1, 1, 1, 0, 0, 0};
    // Seconds from now to date.
    double diff = 0;

    void setTimer();
    void setDiffence();
    void fixedUpdate() override;

private:
    std::string m_reportedText;
};

} // namespace velvane::economy
