#pragma once
// The input system: turns raw events into the frame's input state (read through Input) and
// delivers pointer events to scene objects. Raw events come from the desktop backend
// (SdlInputBackend) or are injected by the scripted player and tests through the queue
// functions below; both take exactly the same path.
//
// Runs in beforeFrame: queued events are consumed in order until one would change a pointer,
// key or button that already changed this frame; the rest waits for the next frame, so a press
// and a release queued together show as one frame pressed, the next released.
//
// Pointer dispatch: the target under a pointer is the UI element the UI raycaster returns, or,
// when the pointer is not over the UI, the object the collider picker returns. Every component
// of the target gets onPointerEnter/Exit as the target under the pointer changes (re-checked
// every frame), onPointerDown on press; on release the object pressed gets onPointerUp, and
// onPointerClick when the pointer is released over that same object.
//
// Pointer 0 is the mouse and the first touch; it keeps its position (and hover) after release.
// Touch pointers (source Touch) leave their target when lifted. Pixels from the bottom-left.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector.h"

namespace vv {

class Component;
class GameObject;
struct PointerEvent;

enum class PointerSource { Mouse, Touch };

class InputSystem : public EngineSystem {
public:
    // Returns the object under a screen point, or nullptr.
    using Picker = std::function<GameObject*(Vector2 screenPixels)>;

    // Registers itself with the engine and becomes what Input reads; one at a time.
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system Input reads, or nullptr.
    static InputSystem* current();

    // The screen in pixels, from a source the UI system installs (the graphics device's
    // screen); without one, the size last set here (default 1280x720).
    using ScreenSizeSource = std::function<Vector2()>;
    void setScreenSizeSource(ScreenSizeSource source) { m_screenSizeSource = std::move(source); }
    void setScreenSize(int width, int height);
    int screenWidth() const;
    int screenHeight() const;

    // The object whose collider is under a point (wired by the app to a physics ray from the
    // main camera). The UI raycaster returns the UI element that takes pointer events there,
    // or nullptr when the point is not over the UI (installed by the UI system).
    void setColliderPicker(Picker picker) { m_colliderPicker = std::move(picker); }
    void setUiRaycaster(Picker raycaster) { m_uiRaycaster = std::move(raycaster); }
    // The target under a point: UI first, then colliders.
    GameObject* pickTarget(Vector2 screenPixels) const;
    bool isOverUi(Vector2 screenPixels) const;

    // Ends a held pointer's press early: the pressed object gets onPointerUp now and no click on
    // release (a scroll view taking over a drag that began on a button).
    void cancelPress(int pointerId);

    // --- Raw events, consumed by the next beforeFrame ---
    void queuePointerDown(Vector2 pixels, int pointerId = 0, PointerSource source = PointerSource::Mouse);
    void queuePointerMove(Vector2 pixels, int pointerId = 0, PointerSource source = PointerSource::Mouse);
    void queuePointerUp(Vector2 pixels, int pointerId = 0, PointerSource source = PointerSource::Mouse);
    // Every held pointer ends as Canceled (focus lost): its object gets onPointerUp, no click.
    void queueCancelPointers();
    // Mouse buttons 1 (right) and 2 (middle); button 0 is pointer 0.
    void queueMouseButton(int button, bool down);
    void queueKey(Key key, bool down);
    // Axis "Mouse ScrollWheel": one wheel notch is 1, positive away from the user.
    void queueScroll(float amount);
    // Typed text, UTF-8; goes to the focused text field.
    void queueText(std::string utf8);

    // One raw event as the queue functions above make it.
    enum class EventType { PointerDown, PointerMove, PointerUp, CancelPointers, MouseButton, Key, Scroll, Text };
    struct RawEvent {
        EventType type;
        Vector2 position;
        int id = 0; // pointer id, mouse button or key
        bool down = false;
        PointerSource source = PointerSource::Mouse;
        float amount = 0;
        std::string text;
    };
    void queue(RawEvent event);
    // Sees every event as beforeFrame applies it, in order (a ride recorder); none by default.
    using Tap = std::function<void(const RawEvent&)>;
    void setTap(Tap tap) { m_tap = std::move(tap); }

    // --- Frame state (read through Input) ---
    const std::vector<Touch>& touches() const { return m_touches; }
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    // Last known position of pointer 0; (0, 0) before any pointer event.
    Vector2 mousePosition() const;
    bool key(Key key) const { return m_keyHeld[index(key)]; }
    bool keyDown(Key key) const { return m_keyDown[index(key)]; }
    bool keyUp(Key key) const { return m_keyUp[index(key)]; }
    float scrollDelta() const { return m_scroll; }
    const std::string& typedText() const { return m_text; }
    // Position of a pointer; false when it has none (a lifted finger, or no event yet).
    bool pointerPosition(int pointerId, Vector2& out) const;

    void beforeFrame(Engine& engine) override;

private:
    struct Pointer {
        int id = 0;
        PointerSource source = PointerSource::Mouse;
        bool known = false;
        bool held = false;
        Vector2 position;
        Vector2 pressPosition;
        Vector2 lastDelta;
        Ref<GameObject> hover;
        Ref<GameObject> press;
    };
    using Callback = void (Component::*)(const PointerEvent&);
    static constexpr int kButtons = 3;

    static size_t index(Key key) { return static_cast<size_t>(key); }
    void startFrame();
    // False when the event must wait for the next frame.
    bool apply(const RawEvent& event, std::vector<int>& pointersChanged, std::vector<int>& keysChanged,
               std::vector<int>& buttonsChanged);
    void pointerDown(const RawEvent& event);
    void pointerMove(const RawEvent& event);
    void pointerUp(const RawEvent& event);
    void cancelPointers();
    // The pointer lets go of what it pressed, which gets onPointerUp; returns that object.
    GameObject* endPress(Pointer& p);
    void setButton(int button, bool down);
    Pointer& pointer(int id, PointerSource source);
    const Pointer* findPointer(int id) const;
    Touch* findTouch(int fingerId);
    void moveTo(Pointer& p, Vector2 position);
    void refreshHover(Pointer& p);
    void send(GameObject* target, Callback callback, const Pointer& p) const;

    Engine& m_engine;
    int m_screenWidth = 1280;
    int m_screenHeight = 720;
    ScreenSizeSource m_screenSizeSource;
    Picker m_colliderPicker;
    Picker m_uiRaycaster;

    std::vector<RawEvent> m_queue;
    Tap m_tap;
    std::vector<Pointer> m_pointers;
    std::vector<Touch> m_touches;
    bool m_buttonHeld[kButtons] = {};
    bool m_buttonDown[kButtons] = {};
    bool m_buttonUp[kButtons] = {};
    bool m_keyHeld[kKeyCount] = {};
    bool m_keyDown[kKeyCount] = {};
    bool m_keyUp[kKeyCount] = {};
    float m_scroll = 0;
    std::string m_text;

    static thread_local InputSystem* s_current;
};

} // namespace vv
