#include "autopilot/RideAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

#include "autopilot/Finger.h"
#include "autopilot/RideSight.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Slider.h"
#include "ride/DravoController.h"
#include "ride/SessionManager.h"
#include "ride/UI_controller.h"

namespace velvane::autopilot {
namespace {

using ride::DravoController;
using ride::SessionManager;
using ride::UI_controller;

enum class Hold { Nothing, Boost, Brake };

// The wheel whose radius and rolling loss stand for all four, or nothing on a cart without one.
const vv::WheelCollider* firstWheel(const DravoController& controller) {
    return controller.wheels.empty() ? nullptr : controller.wheels[0].get();
}

float wheelRadius(const DravoController& controller) {
    const vv::WheelCollider* wheel = firstWheel(controller);
    return wheel ? wheel->radius() : 0.25f;
}

// The cart rolled forward over the road ahead as the controller would move it, two frames at
// a time: its speed, the metres gone, the boost seconds left, and when it reaches and leaves a
// hazard's reach (seconds from now; -1 while not yet).
struct Rollout {
    static constexpr int kFrames = 900;
    static constexpr int kFramesPerStep = 2;
    struct Road {
        const RoadAhead& ahead;
        float boost;   // m/s² while boosting
        float rolling; // m/s² the wheels lose
        float toEnter, toLeave;
    };

    float v = 0, x = 0, boostLeft = 0;
    int frame = 0;
    double enter = -1, leave = -1;
    bool stalled = false;

    // Holds one action up to the given frame, or until the hazard is left or the cart stalls.
    void roll(Hold hold, int untilFrame, const Road& road) {
        const float dt = static_cast<float>(kFramesPerStep * kFrameSeconds);
        constexpr float kBrake = [] { // the controller's brake takes 5 % of the speed each frame
            float kept = 1;
            for (int f = 0; f < kFramesPerStep; ++f) kept *= 0.95f;
            return kept;
        }();
        for (; frame < untilFrame && leave < 0 && !stalled; frame += kFramesPerStep) {
            if (hold == Hold::Boost && boostLeft > 0) {
                v += road.boost * dt;
                boostLeft -= dt;
            } else if (hold == Hold::Brake) {
                v *= kBrake;
            }
            v -= (0.03f * v + road.rolling + 9.81f * road.ahead.slopeAt(x)) * dt; // the wheels' loss and the slope
            x += v * dt;
            if (enter < 0 && x >= road.toEnter) enter = (frame + kFramesPerStep) * kFrameSeconds;
            if (x >= road.toLeave) leave = (frame + kFramesPerStep) * kFrameSeconds;
            if (v < 2) stalled = true;
        }
    }
};

// What a weaker player's thumb makes of the judgement: late, now and then astray.
class Thumb {
public:
    explicit Thumb(Skill skill)
        : m_slack(1 - std::clamp(skill.level, 0.0f, 1.0f)), m_random(skill.seed),
          m_delay(static_cast<size_t>(std::lround(m_slack * kLongestDelayFrames))) {}

    // The speeds the road asks for, as this player judges them (1 at full skill).
    float misjudged() const { return m_misjudged; }

    // Called once a frame with the judgement; gives what the thumb does.
    Hold follow(Hold judged) {
        if (m_slack <= 0) return judged;
        if (++m_frame % kJudgeEvery == 0) m_misjudged = 1 + m_slack * m_random.range(-0.25f, 0.05f);
        if (m_wasteLeft > 0) {
            --m_wasteLeft;
            judged = Hold::Boost;
        } else if (m_random.value() < m_slack * kWastePerFrame) {
            m_wasteLeft = kWasteFrames;
        }
        m_late.push_back(judged);
        if (m_late.size() <= m_delay) return Hold::Nothing;
        const Hold done = m_late.front();
        m_late.pop_front();
        return done;
    }

private:
    static constexpr int kLongestDelayFrames = 24;
    static constexpr int kJudgeEvery = 90;
    static constexpr float kWastePerFrame = 0.5f / 60; // bursts a second at skill 0
    static constexpr int kWasteFrames = 24;

    float m_slack;
    vv::Random m_random;
    size_t m_delay;
    std::deque<Hold> m_late;
    long m_frame = 0;
    float m_misjudged = 1;
    int m_wasteLeft = 0;
};

} // namespace

class Pilot {
public:
    Pilot(vv::Engine& engine, Finger& finger, Skill skill) : m_engine(engine), m_finger(finger), m_thumb(skill) {}

    // Watches every moving thing that could come into the way, so its rhythm is known in time.
    // The traps are part of the road: they are all there when the ride begins.
    void look(const vv::Rigidbody& cart) {
        const double now = m_engine.time().time;
        if (!m_hazardsFound) {
            m_hazardsFound = true;
            for (vv::Rigidbody* body : m_engine.findObjectsOfType<vv::Rigidbody>())
                if (body->isKinematic() && body != &cart && besideTheRoad(*body)) m_hazards.emplace_back(*body);
        }
        for (Hazard& h : m_hazards) h.observe(now);
    }

    // What to hold in this frame: boost only for what the road asks (speed for a jump ahead,
    // energy to crest a climb, a floor speed), coast where gravity helps, and spend what the
    // bar holds beyond the share the rest of the road needs.
    Hold decide(const DravoController& controller, const vv::Rigidbody& body, float remainingShare) {
        if (controller.isFly()) return Hold::Nothing; // no brake in the air, and boost does nothing there
        const vv::Vector3 position = body.position();
        const float speed = std::max(0.0f, -body.velocity().x);
        const float capacity = controller.stamina_slider ? controller.stamina_slider->maxValue() : 100.0f;
        const float stamina = controller.stamina;
        const RoadAhead road = RoadAhead::look(position.x, position.y);
        if (const auto timed = passHazard(controller, body, speed, road)) return m_last = *timed;

        const float boost = std::max(0.5f, 4 * controller.power / (wheelRadius(controller) * body.mass()));
        const float judged = m_thumb.misjudged();
        float need = kFloorSpeed;
        // A jump ahead: be at its speed when it comes, boosting early enough to get there.
        if (const auto gap = road.gap(2, RoadAhead::kMetres)) {
            const float runUp = (kJumpSpeed * kJumpSpeed - speed * speed) / (2 * boost) + 12;
            if (static_cast<float>(*gap) < runUp) need = std::max(need, kJumpSpeed * judged);
        }
        if (road.kicker(2, 30)) need = std::max(need, kKickerSpeed * judged);
        // Enough energy to get over the climbs in view, with a margin for the wheels' losses.
        const float crest = road.crest(RoadAhead::kMetres);
        if (crest > 0.5f)
            need = std::max(need, judged * std::sqrt(kFloorSpeed * kFloorSpeed + 2 * 9.81f * crest * 1.2f));
        // What the bar holds beyond the rest of the road's share goes into a faster cruise.
        if (stamina / capacity > remainingShare + 0.15f) need = std::max(need, kCruiseSpeed);
        const bool goingDown = road.rise(6) < -0.6f;
        if (goingDown && need <= kCruiseSpeed && speed > 4) return m_last = Hold::Nothing; // gravity does the work

        // A little hysteresis, so the finger does not flicker on and off.
        const float stopAt = m_last == Hold::Boost ? need + 1.0f : need;
        if (speed < stopAt && stamina > 0.6f) return m_last = Hold::Boost;
        return m_last = Hold::Nothing;
    }

    // Puts the finger where the thumb takes the decision; a finger moving between the halves
    // lifts first, as a player's would.
    void apply(Hold decided) { press(m_thumb.follow(decided)); }

    void release() { press(Hold::Nothing); }

private:
    void press(Hold want) {
        if (want == m_held) return;
        const vv::Vector2 size = m_finger.screenSize();
        if (m_held != Hold::Nothing) m_finger.pointerUp(pointFor(m_held, size));
        if (want != Hold::Nothing) m_finger.pointerDown(pointFor(want, size));
        m_held = want;
    }

    static constexpr float kLookAhead = 45; // metres within which a hazard is timed
    static constexpr int kLongestFirstPhase = 150; // frames a plan may hold its first action
    static constexpr int kSwitchEvery = 12;         // frames between the switch points tried
    static constexpr int kReplanEvery = 3;          // frames a plan is followed before the next
    static constexpr float kFloorSpeed = 8;   // m/s: slower, a trap or a crest becomes a stall
    static constexpr float kJumpSpeed = 15;   // m/s over the kit's widest gap
    static constexpr float kKickerSpeed = 12; // m/s to clear what stands behind a kicker
    static constexpr float kCruiseSpeed = 16; // m/s while the bar has stamina to spare
    static constexpr float kRiderBehind = 0.15f; // the rider sits this far behind the cart's origin
    static constexpr float kRiderHalf = 0.3f;

    static vv::Vector2 pointFor(Hold hold, vv::Vector2 size) {
        return {size.x * (hold == Hold::Boost ? 0.75f : 0.25f), size.y * 0.5f};
    }

    // A kinematic body over or in the road (a hammer on its gantry, a trap's wedge).
    static bool besideTheRoad(const vv::Rigidbody& body) {
        const vv::Vector3 at = body.position();
        const RoadAhead below = RoadAhead::look(at.x, at.y, 0);
        return below.height[0] && std::fabs(at.z) < 3;
    }

    // Speed control for the next hazard ahead: arrive when the way is clear. Plans of two
    // phases (boost, coast or brake for a while, then boost or coast) are rolled forward over
    // the road ahead, its slopes included; the first action of the plan that leaves the
    // hazard behind fastest without meeting it is taken now, and the choice is made again a
    // few frames later, as a player's thumb would.
    std::optional<Hold> passHazard(const DravoController& controller, const vv::Rigidbody& body, float speed,
                                   const RoadAhead& road) {
        const float riderX = body.position().x + kRiderBehind;
        const Hazard* next = nullptr;
        for (const Hazard& h : m_hazards)
            if (h.zoneMin() - kRiderHalf < riderX && riderX - h.zoneMax() < kLookAhead &&
                (!next || h.zoneMax() > next->zoneMax()))
                next = &h;
        if (!next) return std::nullopt;
        const float toEnter = riderX - kRiderHalf - next->zoneMax();
        const float toLeave = riderX + kRiderHalf - next->zoneMin();
        const bool canBoost = controller.stamina > 0.6f;
        if (toEnter <= 0) return canBoost ? Hold::Boost : Hold::Nothing; // under it: get through
        if (!next->knowsRhythm()) {
            if (!next->deadly()) return std::nullopt;
            if (toEnter < 12 && speed > 3) return Hold::Brake; // wait and watch a swing or two
            return speed < 6 && canBoost ? Hold::Boost : Hold::Nothing;
        }
        const long long frame = m_engine.time().frameCount;
        if (next != m_plannedFor || frame - m_plannedAt >= kReplanEvery) {
            m_planned = bestPlan(*next, controller, body, speed, road, toEnter, toLeave, canBoost);
            m_plannedFor = next;
            m_plannedAt = frame;
        }
        if (m_planned) return *m_planned == Hold::Boost && !canBoost ? Hold::Nothing : *m_planned;
        // No pace gets past a trap in a quiet moment: ride on and take the throw, which costs
        // less than a stop would. A hammer is worth a wait.
        if (!next->deadly()) return std::nullopt;
        return speed > 6 && toEnter > 3 ? Hold::Brake : (canBoost ? Hold::Boost : Hold::Nothing);
    }

    // The first action of the plan that leaves the hazard behind fastest without meeting it.
    std::optional<Hold> bestPlan(const Hazard& next, const DravoController& controller, const vv::Rigidbody& body,
                                 float speed, const RoadAhead& road, float toEnter, float toLeave,
                                 bool canBoost) const {
        const float radius = wheelRadius(controller);
        const float boost = 4 * controller.power / (radius * body.mass());
        const vv::WheelCollider* wheel = firstWheel(controller);
        const float rolling = wheel ? 4 * wheel->brakeTorque() / (radius * body.mass()) : 0.0f;
        const double now = m_engine.time().time;
        const float seconds = static_cast<float>(controller.stamina / std::max(controller.stamina_coef, 0.01f));

        const Rollout start{speed, 0, canBoost ? seconds : 0};
        const Rollout::Road conditions{road, boost, rolling, toEnter, toLeave};
        // Plans that hold the same first action share the frames before they switch.
        constexpr int kSwitches = kLongestFirstPhase / kSwitchEvery + 1;
        constexpr Hold kFirsts[] = {Hold::Boost, Hold::Nothing, Hold::Brake};
        constexpr Hold kThens[] = {Hold::Boost, Hold::Nothing};
        Rollout ends[3][2][kSwitches];
        for (int i = 0; i < 3; ++i) {
            Rollout shared = start;
            for (int k = 0; k < kSwitches; ++k) {
                shared.roll(kFirsts[i], k * kSwitchEvery, conditions);
                for (int j = 0; j < 2; ++j) {
                    ends[i][j][k] = shared;
                    ends[i][j][k].roll(kThens[j], Rollout::kFrames, conditions);
                }
            }
        }
        std::optional<Hold> best;
        float bestExit = -1;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < kSwitches; ++k) {
                    if (k == 0 && kFirsts[i] != Hold::Boost) continue; // the same as first = then
                    const Rollout& end = ends[i][j][k];
                    if (end.stalled || end.leave < 0 || next.inTheWayDuring(now + end.enter, now + end.leave)) continue;
                    if (end.v > bestExit) {
                        bestExit = end.v;
                        best = k > 0 ? kFirsts[i] : kThens[j];
                    }
                }
        return best;
    }

    vv::Engine& m_engine;
    Finger& m_finger;
    Thumb m_thumb;
    Hold m_held = Hold::Nothing;
    Hold m_last = Hold::Nothing;
    std::vector<Hazard> m_hazards;
    bool m_hazardsFound = false;
    std::optional<Hold> m_planned;
    const Hazard* m_plannedFor = nullptr;
    long long m_plannedAt = 0;
};

namespace {

// The share of the road still ahead, as the HUD's distance slider shows it.
float remainingShare(const SessionManager& session) {
    const UI_controller* hud = session.gameObject().getComponent<UI_controller>();
    const vv::Slider* distance = hud ? hud->distance_slider.get() : nullptr;
    if (!distance || distance->maxValue() <= 0) return 1;
    return std::clamp(1 - distance->value() / distance->maxValue(), 0.0f, 1.0f);
}

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

} // namespace

Autopilot::Autopilot(vv::Engine& engine, Finger& finger, Skill skill)
    : m_pilot(std::make_unique<Pilot>(engine, finger, skill)) {
    RoadAhead::forgetRoad();
}

Autopilot::~Autopilot() = default;

bool Autopilot::steer() {
    SessionManager* session = SessionManager::instance.get();
    DravoController* controller = session ? session->dravoController.get() : nullptr;
    vv::Rigidbody* body = controller ? controller->rb.get() : nullptr;
    if (!body) return false;
    m_pilot->look(*body);
    m_pilot->apply(m_pilot->decide(*controller, *body, remainingShare(*session)));
    return true;
}

void Autopilot::release() { m_pilot->release(); }

vv::Result<RideOutcome> ride(vv::Engine& engine, Finger& finger, double maxSeconds, Skill skill) {
    SessionManager* session = SessionManager::instance.get();
    DravoController* controller = session ? session->dravoController.get() : nullptr;
    vv::Rigidbody* body = controller ? controller->rb.get() : nullptr;
    if (!session || !controller || !body) return vv::fail("no ride manager with a cart in this scene");
    const float startX = body->position().x;
    Autopilot pilot(engine, finger, skill);
    RideOutcome outcome;
    while (outcome.seconds < maxSeconds && !session->win && !session->die) {
        pilot.steer();
        engine.runFrame(kFrameSeconds);
        outcome.seconds += kFrameSeconds;
        // The scene may have been left (a button, a script's load): nothing more to ride.
        if (SessionManager::instance.get() != session) break;
    }
    if (SessionManager::instance.get() != session) {
        outcome.end = RideOutcome::End::SceneLeft;
    } else if (session->win) {
        outcome.end = RideOutcome::End::Won;
        outcome.score = session->score;
        outcome.stars = session->stars;
        const float capacity = controller->stamina_slider ? controller->stamina_slider->maxValue() : 100.0f;
        outcome.staminaLeft = capacity > 0 ? std::clamp(controller->stamina / capacity, 0.0f, 1.0f) : 0.0f;
    } else {
        outcome.end = session->die ? RideOutcome::End::Lost : RideOutcome::End::TimedOut;
        outcome.metresAlong = static_cast<int>(std::lround(startX - body->position().x));
    }
    pilot.release();
    engine.runFrame(kFrameSeconds);
    return outcome;
}

std::string describe(const RideOutcome& outcome) {
    const std::string after = seconds(outcome.seconds) + " s, ";
    switch (outcome.end) {
    case RideOutcome::End::Won:
        return "ride: won after " + after + "score " + std::to_string(outcome.score) + ", stars " +
               std::to_string(outcome.stars);
    case RideOutcome::End::Lost:
        return "ride: lost after " + after + std::to_string(outcome.metresAlong) + " m along the road";
    case RideOutcome::End::TimedOut:
        return "ride: timeout after " + after + std::to_string(outcome.metresAlong) + " m along the road";
    case RideOutcome::End::SceneLeft:
        return "ride: timeout after " + after + "the ride's scene was left";
    }
    return {};
}

} // namespace velvane::autopilot
