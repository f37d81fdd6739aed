#pragma once
// One switch for sound and music together, shown only in the scene of build index 0 (the
// menu). Every physics step there it finds its icons by the tags "on" and "off" when they are
// not set and shows the one that matches "soundON". TurnAudioTo() toggles: the listener
// volume, "soundON" and the live music source together; "musicON" stays as it is.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class GameObject;
}

namespace velvane::economy {

class soundStatus : public vv::Behaviour<soundStatus> {
public:
    vv::Ref<vv::GameObject> SoundON, SoundOFF;
    bool isAudioOn = false;

    void TurnAudioTo();
    void fixedUpdate() override;
};

} // namespace velvane::economy
