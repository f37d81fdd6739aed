#include "platform/ui/LevelPager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace vv {

namespace {
constexpr std::array<int, 4> kTargetPage = {1, 2, 1, 0};

float smooth(float t) {
    t = mathf::clamp01(t);
    return t * t * (3 - 2 * t);
}
} // namespace

void LevelPager::play(std::string_view state) {
    for (size_t i = 0; i < kStates.size(); ++i) {
        if (kStates[i] != state) continue;
        RectTransform* rt = gameObject().getComponent<RectTransform>();
        m_fromX = rt ? rt->anchoredPosition.x : pageX(m_page);
        m_page = kTargetPage[i];
        m_playing = std::string(state);
        m_elapsed = 0;
        return;
    }
    log::error("LevelPager: no animation state named " + std::string(state) + " on " + gameObject().path());
}

bool LevelPager::isPlaying(std::string_view state) const { return !m_playing.empty() && m_playing == state; }

void LevelPager::showPage(int page) {
    m_page = page < 0 ? 0 : (page > 2 ? 2 : page);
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
