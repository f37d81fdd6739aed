#pragma once
// A popup of the UI kit: a panel that opens over a dimmed full-screen background and closes
// itself. Opening (open(), or activating the object) grows it from scale 0 to its full size in
// animationSeconds and puts a "PopupBackground" image of backgroundColor on its canvas, right
// below the popup, stretched over the screen; it catches the pointer, so nothing behind reacts.
// close() shrinks it back, then removes the background and deactivates the popup (or destroys
// it with destroyWhenClosed). Animations run in real time. The background follows the popup
// when it is moved onto another canvas after opening. While open, the popup and its background
// stand in front of everything else of their canvases (Modal.h), wherever they were built.
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/core/Component.h"

namespace vv {

class GameObject;

class Popup : public Behaviour<Popup> {
public:
    float animationSeconds = 0.2f;
    Color backgroundColor{0, 0, 0, 0.6f};
    bool destroyWhenClosed = false;

    void open();
    void close();
    bool isClosing() const { return m_state == State::Closing; }
    // The dimmed background while open, or nullptr.
    GameObject* background() const { return m_background.get(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    ~Popup() override;
    void lateUpdate() override;

private:
    enum class State { Closed, Opening, Open, Closing };
    void placeBackground();
    void removeBackground();
    void applyProgress();
    void finishClosing();

    Vector3 m_fullScale = Vector3::one();
    State m_state = State::Closed;
    float m_progress = 0; // 0 closed .. 1 open
    Ref<GameObject> m_background;
};

} // namespace vv
