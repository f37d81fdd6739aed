/*
 * Lets the autopilot play a level from start to end. The popup button flags the level carrier and
 * starts the scene change; in the ride, a component on the session object steers until the session
 * reports a win or a loss, records the outcome, waits briefly and loads the level menu. The two
 * halves never call each other: one sets the carrier's flag, the other reads the session's.
 */
#include "content/scenes/ShowMe.h"

#include <memory>

#include "autopilot/InputFinger.h"
#include "autopilot/RideAutopilot.h"
#include "content/scenes/UiParts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/SceneFader.h"
#include "ride/SceneTransition.h"
#include "ride/SessionManager.h"
#include "ride/levelSelected.h"

namespace velvane::content::scenes {
namespace {

class ShowMeRide : public vv::Behaviour<ShowMeRide> {
public:
    void start() override {
        m_session = ride::SessionManager::instance;
        vv::InputSystem* input = vv::InputSystem::current();
        // Without a session, a shown ride or an input system no pilot is made, and update returns
        // at once.
        if (!m_session || !m_session->Shown || !input) {
            setEnabled(false);
            return;
        }
        m_finger = std::make_shared<autopilot::InputFinger>(*input);
        m_pilot = std::make_shared<autopilot::Autopilot>(engine(), *m_finger);
    }

    void update() override {
        if (!m_pilot || !m_session) return;
        if (!m_session->win && !m_session->die) {
            // Ride time uses the scaled delta, unlike the wait after the end.
            m_outcome.seconds += engine().time().deltaTime;
            m_pilot->steer();
            return;
        }
        // A negative m_left means the end hasn't been handled yet, so the result is logged once
        // and the countdown then starts at 1.5.
        if (m_left < 0) {
            m_pilot->release();
            m_outcome.end = m_session->win ? autopilot::RideOutcome::End::Won : autopilot::RideOutcome::End::Lost;
            m_outcome.score = m_session->score;
            m_outcome.stars = m_session->stars;
            vv::log::info(autopilot::describe(m_outcome));
            m_left = kLingerSeconds;
        }
        // Unscaled, so the wait runs out even if the game's time is stopped.
        m_left -= engine().time().unscaledDeltaTime;
        if (m_left <= 0) {
            // Dropping the pilot makes later updates return early. Otherwise the negative m_left
            // would start the end handling again while the scene fades.
            m_pilot.reset();
            vv::SceneFader::loadScene(engine(), "Levels");
        }
    }

private:
    static constexpr float kLingerSeconds = 1.5f; // the end popup stays this long in view

    vv::Ref<ride::SessionManager> m_session;
    std::shared_ptr<autopilot::InputFinger> m_finger; // shared: a component copies
    std::shared_ptr<autopilot::Autopilot> m_pilot;
    autopilot::RideOutcome m_outcome;
    float m_left = -1;
};

} // namespace

void addShowMeButton(vv::GameObject& popup) {
    vv::Button& show = parts::localButton(popup, "ShowMe", "popup.show_me", {{124, 56}, {198, 60}, {0.5f, 0}},
                                          parts::kButton);
    auto& transition = show.gameObject().addComponent<ride::SceneTransition>();
    transition.scene = "mainScene";
    show.onClick.addListener([ref = vv::Ref<ride::SceneTransition>(transition)] {
        if (!ref) return;
        ride::levelSelected* carrier = ride::levelSelected::instance.get();
        if (!carrier) {
            vv::log::warning("show me: no level carrier (tag lvl); nothing to show");
            return;
        }
        // The flag must be set before the transition starts.
        carrier->shown = true;
        ref->PerformTransition();
    });
}

void addShowMeRide(vv::GameObject& session) { session.addComponent<ShowMeRide>(); }

} // namespace velvane::content::scenes
