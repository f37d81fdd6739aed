/*
 * Keeps three things in step: the slider, the stored quality and the level's name. Both entry
 * points end in showName, the one place that checks a level against the list of names.
 */
#include "economy/GraphicSettings.h"

#include "common/GameLog.h"
#include "common/Profile.h"
#include "common/StoredQuality.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace velvane::economy {

using common::Profile;

void GraphicSettings::start() {
    const int level = common::storedQuality(2, "GraphicSettings");
    if (QualitySlider) QualitySlider->setValueWithoutNotify(static_cast<float>(level));
    showName(level);
}

void GraphicSettings::changeQuality() {
    // The search by tag runs at most once, found or not, so a scene without the slider is not
    // searched again at each call.
    if (!QualitySlider && !m_lookedForSlider) {
        m_lookedForSlider = true;
        if (vv::GameObject* tagged = engine().findWithTag("QualitySlider")) QualitySlider = tagged->getComponent<vv::Slider>();
    }
    if (!QualitySlider) return;
    // The cast drops the fraction: 1.9 is stored as 1.
    const int level = static_cast<int>(QualitySlider->value());
    Profile::set(common::keys::quality, level);
    showName(level);
}

void GraphicSettings::showName(int level) {
    // changeQuality has stored the level by now, so a level without a name is still saved and the
    // label keeps its former text.
    if (level < 0 || level >= static_cast<int>(QualityNames.size())) {
        common::gameWarning(common::concat("GraphicSettings: no quality name for level ", level));
        return;
    }
    if (CurQualityName) vv::localize(*CurQualityName, QualityNames[static_cast<size_t>(level)]);
}

} // namespace velvane::economy
