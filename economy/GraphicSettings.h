#pragma once
// The settings panel's quality slider (0 low, 1 medium, 2 high). At start it shows the stored
// "Quality" (2 when missing, and when the stored value is outside 0..2, with one log line)
// and its name, without calling its handler. changeQuality(), the handler, stores the value
// and names it; the next ride scene applies it (SetGraphicSettings). QualityNames are locale
// ids, one per level.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class Slider;
class Text;
} // namespace vv

namespace velvane::economy {

class GraphicSettings : public vv::Behaviour<GraphicSettings> {
public:
    std::vector<std::string> QualityNames;
    vv::Ref<vv::Slider> QualitySlider;
    vv::Ref<vv::Text> CurQualityName;

    void start() override;
    void changeQuality();

private:
    void showName(int level);
    bool m_lookedForSlider = false;
};

} // namespace velvane::economy
