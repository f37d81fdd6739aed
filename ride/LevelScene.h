#pragma once
// The menu's level pager: three pages of ten level buttons on levelGroup, slid by its kit
// LevelPager (m_animator) through the states "Animation1".."Animation4". TurnOn and TurnBack
// move a page, write "(page + 1) × 10/30" into levelText and dim the arrow that leads nowhere
// (not interactable, half transparent). A horizontal swipe of at least kSwipeFraction of the
// screen's width, or the left and right keys, turn the page while no popup is open.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace vv {
class Button;
class LevelPager;
class Text;
} // namespace vv

namespace velvane::ride {

class LevelScene : public vv::Behaviour<LevelScene> {
public:
    static constexpr float kSwipeFraction = 0.12f;

    vv::Ref<vv::Button> prevLevelButton;
    vv::Ref<vv::Button> nextLevelButton;
    vv::Ref<vv::GameObject> levelGroup;
    vv::Ref<vv::Text> levelText;
    int numLevelIndexes = 3;
    int m_currentLevelIndex = 0;
    vv::Ref<vv::LevelPager> m_animator;

    void awake() override;
    void start() override;
    void update() override;

    void TurnOn();
    void TurnBack();

private:
    void showPageText();
    void setArrow(const vv::Ref<vv::Button>& arrow, bool enabled);
    void play(const char* state);
    bool popupOpen() const;

    bool m_pressed = false;
    vv::Vector2 m_pressedAt;
};

} // namespace velvane::ride
