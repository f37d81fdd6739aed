/*
 * Feeds the ride's HUD from the cart and the session manager. awake finds the manager, start
 * writes what stays fixed during the ride, and update refreshes the rest each frame until the ride
 * is won or lost. The speed text is also an input: the manager's score sampling parses it.
 */
#include "ride/UI_controller.h"

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/services/LocalizedText.h"
#include "platform/ui/Text.h"
#include "ride/SessionManager.h"

namespace velvane::ride {
namespace {
const vv::Color kOrange = vv::Color::fromBytes(255, 165, 0);
}

void UI_controller::awake() {
    if (vv::GameObject* sm = engine().findWithTag("sm")) SM = sm->getComponent<SessionManager>();
    // Undoes a pause left over from the scene before.
    engine().setTimeScale(1);
}

void UI_controller::start() {
    if (dravo) m_body = dravo->getComponent<vv::Rigidbody>();
    if (level_label && SM) vv::localize(*level_label, "level_n", {std::to_string(SM->CurLevel + 1)});
    if (levelBuilder) return;
    if (hearts_text && SM) hearts_text->text = std::to_string(SM->hearts);
    _start = engine().findWithTag("finish");
    // The straight-line distance at the start is the full scale: after starting 200 away, a cart
    // 50 from the finish shows 150.
    if (distance_slider && _start && dravo)
        distance_slider->setMaxValue(vv::distance(dravo->transform().position(), _start->transform().position()));
}

void UI_controller::update() {
    // The readouts keep the ride's last values once it is over.
    if (!dravo || (SM && (SM->win || SM->die))) return;
    if (!levelBuilder && distance_slider && _start)
        distance_slider->setValue(distance_slider->maxValue() -
                                  vv::distance(dravo->transform().position(), _start->transform().position()));
    // Cut to a whole number, so 9.8 shows and scores as 9.
    speed = m_body ? static_cast<int>(m_body->velocity().length()) : 0;
    if (speed_text) {
        speed_text->text = std::to_string(speed);
        // At exactly 5 or 10 the colour stays as it was.
        if (speed < 5)
            speed_text->color = vv::Color::red();
        else if (speed > 5 && speed < 10)
            speed_text->color = kOrange;
        else if (speed > 10)
            speed_text->color = vv::Color::green();
    }
    if (coins_text && SM) coins_text->text = std::to_string(SM->coins);
}

// Time scale 0 also halts the score sampling.
void UI_controller::ButtonPause(bool stop) { engine().setTimeScale(stop ? 0.0f : 1.0f); }

void UI_controller::LoadLevel(const std::string& name) {
    engine().setTimeScale(1);
    engine().loadScene(name);
}

} // namespace velvane::ride
