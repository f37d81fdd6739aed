#pragma once
// The ride's HUD, on the ride manager's object: level label, hearts, coins, the speed readout
// with its colours, and the distance slider that fills towards the finish.
#include <string>

#include "platform/core/Component.h"

namespace vv {
class Rigidbody;
class Slider;
class Text;
} // namespace vv

namespace velvane::ride {

class SessionManager;

class UI_controller : public vv::Behaviour<UI_controller> {
public:
    bool levelBuilder = false;
    vv::Ref<vv::Slider> distance_slider;
    vv::Ref<vv::Text> speed_text;
    vv::Ref<vv::Text> coins_text;
    vv::Ref<vv::Text> hearts_text;
    vv::Ref<vv::Text> level_label;
    int speed = 0;
    vv::Ref<vv::GameObject> dravo;
    vv::Ref<vv::GameObject> _start;
    vv::Ref<SessionManager> SM;

    void awake() override;
    void start() override;
    void update() override;

    void ButtonPause(bool stop);
    void LoadLevel(const std::string& name);

private:
    vv::Ref<vv::Rigidbody> m_body; // the cart's, taken before the first frame
};

} // namespace velvane::ride
