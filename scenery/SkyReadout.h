#pragma once
// Shows a sky's clock ("HH:MM", to the nearest second) and its stars' alpha as a whole
// percentage ("50%") in two texts, each frame after the sky has stepped (lateUpdate).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Text;
}

namespace velvane::scenery {

class TimeandSky;

// Seconds of the day as "HH:MM", rounded to the nearest second first.
std::string clockText(double seconds);
// 0..1 as a whole percentage, halves to even: "50%".
std::string percentText(float share);

class SkyReadout : public vv::Behaviour<SkyReadout> {
public:
    vv::Ref<TimeandSky> sky;
    vv::Ref<vv::Text> clock;
    vv::Ref<vv::Text> stars;

    void lateUpdate() override;
};

} // namespace velvane::scenery
