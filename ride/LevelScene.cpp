/*
 * Turns the menu's level pages. update reads keys and swipes and calls TurnOn or TurnBack, which
 * move m_currentLevelIndex within 0 to 2 and then bring the label, the slide and the arrows in
 * line with it. That index is the shared state: start draws the label and arrows from it without
 * playing a slide, so a turn made earlier is kept. The slides need the pager that awake looks up
 * on levelGroup.
 */
#include "ride/LevelScene.h"

#include <algorithm>
#include <cmath>

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LevelPager.h"
#include "platform/ui/Popup.h"
#include "platform/ui/Text.h"

namespace velvane::ride {

void LevelScene::awake() {
    if (levelGroup) m_animator = levelGroup->getComponent<vv::LevelPager>();
}

void LevelScene::start() {
    // The arrows show the page the menu has turned to by now (page 0 unless it turned on).
    showPageText();
    setArrow(prevLevelButton, m_currentLevelIndex > 0);
    setArrow(nextLevelButton, m_currentLevelIndex < numLevelIndexes - 1);
}

void LevelScene::TurnOn() {
    m_currentLevelIndex = std::min(m_currentLevelIndex + 1, 2);
    showPageText();
    if (m_currentLevelIndex == 1) {
        // Page 1 has two ways in: Animation1 from page 0, and Animation3 from page 2 in TurnBack.
        // Animation1 is left to run if it is already playing.
        if (!m_animator || !m_animator->isPlaying("Animation1")) play("Animation1");
        setArrow(prevLevelButton, true);
        setArrow(nextLevelButton, true);
    } else if (m_currentLevelIndex == 2) {
        play("Animation2");
        setArrow(nextLevelButton, false);
    }
}

void LevelScene::TurnBack() {
    m_currentLevelIndex = std::max(m_currentLevelIndex - 1, 0);
    showPageText();
    if (m_currentLevelIndex == 1) {
        play("Animation3");
        setArrow(prevLevelButton, true);
        setArrow(nextLevelButton, true);
    } else {
        // Only page 0 comes here. The next arrow is left alone because page 1 has already enabled
        // it.
        play("Animation4");
        setArrow(prevLevelButton, false);
    }
}

void LevelScene::update() {
    if (popupOpen()) {
        // Forgets a drag begun before the popup opened, so that letting go after it closes turns
        // no page.
        m_pressed = false;
        return;
    }
    if (vv::Input::getKeyDown(vv::Key::Right)) TurnOn();
    if (vv::Input::getKeyDown(vv::Key::Left)) TurnBack();
    if (vv::Input::getMouseButtonDown(0)) {
        m_pressed = true;
        m_pressedAt = vv::Input::mousePosition();
    }
    if (m_pressed && vv::Input::getMouseButtonUp(0)) {
        m_pressed = false;
        const vv::Vector2 moved = vv::Input::mousePosition() - m_pressedAt;
        const float needed = kSwipeFraction * static_cast<float>(vv::Input::screenWidth());
        // On a screen 1000 wide a swipe needs about 120 sideways and at least twice as much
        // sideways as vertical movement: 150 across and 60 down turns the page, 150 across and 80
        // down does not.
        if (std::fabs(moved.x) < needed || std::fabs(moved.x) < 2 * std::fabs(moved.y)) return;
        // The finger drags the pages: moving it left brings the next page in.
        if (moved.x < 0)
            TurnOn();
        else
            TurnBack();
    }
}

void LevelScene::showPageText() {
    if (levelText) levelText->text = common::concat((m_currentLevelIndex + 1) * 10, "/30");
}

void LevelScene::setArrow(const vv::Ref<vv::Button>& arrow, bool enabled) {
    if (!arrow) return;
    arrow->setInteractable(enabled);
    // The button dims its own image; its picture and label are dimmed here.
    for (vv::Graphic* g : arrow->gameObject().getComponentsInChildren<vv::Graphic>(true))
        if (&g->gameObject() != &arrow->gameObject()) g->color.a = enabled ? 1.0f : 0.5f;
}

void LevelScene::play(const char* state) {
    if (m_animator)
        m_animator->play(state);
    else
        common::gameWarning(std::string("LevelScene: no pager on levelGroup to play ") + state);
}

bool LevelScene::popupOpen() const { return engine().findObjectOfType<vv::Popup>() != nullptr; }

} // namespace velvane::ride
