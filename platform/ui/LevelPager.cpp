/*
 * Slides the group by interpolating from a recorded x position to the target page's x. play
 * records the start and the target, update advances the clock, and an empty m_playing means that
 * nothing is running.
 */
#include "platform/ui/LevelPager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace vv {

namespace {
float smooth(float t) {
    t = mathf::clamp01(t);
    // Smoothstep eases both ends: 0.25 maps to 0.15625 and 0.5 stays 0.5.
    return t * t * (3 - 2 * t);
}
} // namespace

void LevelPager::play(std::string_view state) {
    for (const Turn& turn : turns) {
        if (turn.state != state) continue;
        RectTransform* rt = gameObject().getComponent<RectTransform>();
        // Read before m_page changes, since the fallback needs the old page.
        m_fromX = rt ? rt->anchoredPosition.x : pageX(m_page);
        m_page = clampedPage(turn.page);
        m_playing = std::string(state);
        m_elapsed = 0;
        return;
    }
    log::error("LevelPager: no animation state named " + std::string(state) + " on " + gameObject().path());
}

bool LevelPager::isPlaying(std::string_view state) const { return !m_playing.empty() && m_playing == state; }

// Treating a count below 1 as 1 keeps the upper bound at 0 or more, as std::clamp requires.
int LevelPager::clampedPage(int page) const { return std::clamp(page, 0, std::max(pageCount, 1) - 1); }

void LevelPager::showPage(int page) {
    m_page = clampedPage(page);
    m_playing.clear();
    if (RectTransform* rt = gameObject().getComponent<RectTransform>()) rt->anchoredPosition.x = pageX(m_page);
}

void LevelPager::update() {
    if (m_playing.empty()) return;
    m_elapsed += engine().time().unscaledDeltaTime;
    const float t = durationSeconds > 0 ? m_elapsed / durationSeconds : 1.0f;
    if (RectTransform* rt = gameObject().getComponent<RectTransform>())
        rt->anchoredPosition.x = mathf::lerp(m_fromX, pageX(m_page), smooth(t));
    if (t >= 1) m_playing.clear();
}

} // namespace vv
