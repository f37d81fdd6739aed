/*
 * Turns a queue of raw events into per-frame input state and calls on scene objects. The queue
 * functions only store; beforeFrame clears the one-frame flags, then apply handles events one by
 * one until one has to wait. Pointer events go through moveTo, which updates the position and
 * hover target, and from there send calls the target's components. Callbacks run in the middle of
 * this and may queue events or add pointers, so the order in which fields are set before each send
 * matters.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/PointerEvent.h"

namespace vv {

thread_local InputSystem* InputSystem::s_current = nullptr;

namespace {
bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
} // namespace

InputSystem::InputSystem(Engine& engine) : m_engine(engine) {
    assert(!s_current && "one input system at a time");
    s_current = this;
    m_engine.addSystem(*this);
}

// Clears the current pointer as well, so Input falls back to its defaults once the system is gone.
InputSystem::~InputSystem() {
    m_engine.removeSystem(*this);
    s_current = nullptr;
}

InputSystem* InputSystem::current() { return s_current; }

void InputSystem::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log::warning("input: ignored a screen size of " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    m_screenWidth = width;
    m_screenHeight = height;
}

int InputSystem::screenWidth() const {
    // The source is asked on every call, so a resize shows at once; while one is installed, the
    // size from setScreenSize is not used.
    return m_screenSizeSource ? static_cast<int>(m_screenSizeSource().x) : m_screenWidth;
}

int InputSystem::screenHeight() const {
    return m_screenSizeSource ? static_cast<int>(m_screenSizeSource().y) : m_screenHeight;
}

GameObject* InputSystem::pickTarget(Vector2 screenPixels) const {
    // A UI hit returns at once, so an element covers any collider behind it.
    if (m_uiRaycaster)
        if (GameObject* ui = m_uiRaycaster(screenPixels)) return ui;
    return m_colliderPicker ? m_colliderPicker(screenPixels) : nullptr;
}

bool InputSystem::isOverUi(Vector2 screenPixels) const {
    return m_uiRaycaster && m_uiRaycaster(screenPixels) != nullptr;
}

void InputSystem::cancelPress(int pointerId) {
    for (size_t i = 0; i < m_pointers.size(); ++i) {
        if (m_pointers[i].id != pointerId) continue;
        // The pointer stays held with nothing pressed; the later release then finds no pressed
        // object and sends no click.
        endPress(m_pointers[i]);
        return;
    }
}

// ---------------------------------------------------------------- queue

void InputSystem::queuePointerDown(Vector2 pixels, int pointerId, PointerSource source) {
    m_queue.push_back({EventType::PointerDown, pixels, pointerId, true, source});
}

void InputSystem::queuePointerMove(Vector2 pixels, int pointerId, PointerSource source) {
    m_queue.push_back({EventType::PointerMove, pixels, pointerId, false, source});
}

void InputSystem::queuePointerUp(Vector2 pixels, int pointerId, PointerSource source) {
    m_queue.push_back({EventType::PointerUp, pixels, pointerId, false, source});
}

void InputSystem::queueCancelPointers() { m_queue.push_back({EventType::CancelPointers, {}}); }

void InputSystem::queueMouseButton(int button, bool down) {
    // Button 0 is refused because pointer 0 sets it through setButton; the upper bound protects
    // the button arrays, which apply indexes with this number.
    if (button < 1 || button >= kButtons) {
        log::warning("input: mouse button " + std::to_string(button) + " is not a side button; ignored");
        return;
    }
    m_queue.push_back({EventType::MouseButton, {}, button, down});
}

void InputSystem::queueKey(Key key, bool down) {
    m_queue.push_back({EventType::Key, {}, static_cast<int>(index(key)), down});
}

void InputSystem::queueScroll(float amount) {
    RawEvent e{EventType::Scroll, {}};
    e.amount = amount;
    m_queue.push_back(std::move(e));
}

void InputSystem::queueText(std::string utf8) {
    RawEvent e{EventType::Text, {}};
    e.text = std::move(utf8);
    m_queue.push_back(std::move(e));
}

void InputSystem::queue(RawEvent event) {
    if (event.type == EventType::MouseButton) return queueMouseButton(event.id, event.down);
    // apply uses the id as an index into the key arrays without a check, so a bad one must be
    // stopped here.
    if (event.type == EventType::Key && (event.id < 0 || event.id >= kKeyCount)) {
        log::warning("input: key " + std::to_string(event.id) + " is no key; ignored");
        return;
    }
    m_queue.push_back(std::move(event));
}

// ---------------------------------------------------------------- frame state

bool InputSystem::mouseButton(int button) const { return button >= 0 && button < kButtons && m_buttonHeld[button]; }

bool InputSystem::mouseButtonDown(int button) const {
    return button >= 0 && button < kButtons && m_buttonDown[button];
}

bool InputSystem::mouseButtonUp(int button) const { return button >= 0 && button < kButtons && m_buttonUp[button]; }

Vector2 InputSystem::mousePosition() const {
    // Unlike pointerPosition this ignores whether the position is still known, so after a finger
    // lifts it goes on returning the last place.
    const Pointer* p = findPointer(0);
    return p ? p->position : Vector2{};
}

bool InputSystem::pointerPosition(int pointerId, Vector2& out) const {
    const Pointer* p = findPointer(pointerId);
    if (!p || !p->known) return false;
    out = p->position;
    return true;
}

// ---------------------------------------------------------------- the frame

void InputSystem::beforeFrame(Engine&) {
    startFrame();
    std::vector<int> pointersChanged, keysChanged, buttonsChanged;
    size_t consumed = 0;
    // Dispatch may queue more events (a component injecting input); they wait for the next frame.
    const size_t available = m_queue.size();
    while (consumed < available) {
        // A copy, since a callback may queue an event and make the vector reallocate while this
        // one is in use.
        const RawEvent event = m_queue[consumed];
        // Stops at the first event that must wait, even if later ones could be applied, so that
        // events are never reordered.
        if (!apply(event, pointersChanged, keysChanged, buttonsChanged)) break;
        if (m_tap) m_tap(event);
        ++consumed;
    }
    // Removes only what was applied; the waiting events and those queued by callbacks stay, in
    // order.
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(consumed));
    // Objects move and appear under a resting pointer too.
    for (size_t i = 0; i < m_pointers.size(); ++i)
        if (m_pointers[i].known) refreshHover(m_pointers[i]);
}

void InputSystem::startFrame() {
    std::fill(std::begin(m_buttonDown), std::end(m_buttonDown), false);
    std::fill(std::begin(m_buttonUp), std::end(m_buttonUp), false);
    std::fill(std::begin(m_keyDown), std::end(m_keyDown), false);
    std::fill(std::begin(m_keyUp), std::end(m_keyUp), false);
    m_scroll = 0;
    m_text.clear();
    // A finished touch was visible for the frame it ended in and goes now.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Surviving touches start the frame as resting; moveTo marks them Moved if an event shifts
    // them.
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

// The three lists hold the ids changed so far this frame. For key events down, up, down of one
// key, the first is applied now, the second finds the key in keysChanged and waits, and the third
// needs yet another frame. Scroll and text never wait by themselves, only behind an event that
// does.
bool InputSystem::apply(const RawEvent& e, std::vector<int>& pointersChanged, std::vector<int>& keysChanged,
                        std::vector<int>& buttonsChanged) {
    switch (e.type) {
    case EventType::PointerDown:
    case EventType::PointerUp: {
        const bool isDown = e.type == EventType::PointerDown;
        const Pointer* existing = findPointer(e.id);
        if (existing && existing->held == isDown) return true; // a repeated press or release changes nothing
        if (contains(pointersChanged, e.id)) return false;
        pointersChanged.push_back(e.id);
        if (isDown)
            pointerDown(e);
        else if (existing)
            pointerUp(e);
        return true;
    }
    case EventType::PointerMove:
        pointerMove(e);
        return true;
    case EventType::CancelPointers:
        // Cancelling could end a press made this same frame, so it waits if any pointer has
        // already changed.
        if (!pointersChanged.empty()) return false;
        // Noted before the cancel clears held; a new press of one of these pointers then waits for
        // the next frame.
        for (const Pointer& p : m_pointers)
            if (p.held) pointersChanged.push_back(p.id);
        cancelPointers();
        return true;
    case EventType::MouseButton:
        if (m_buttonHeld[e.id] == e.down) return true;
        if (contains(buttonsChanged, e.id)) return false;
        buttonsChanged.push_back(e.id);
        setButton(e.id, e.down);
        return true;
    case EventType::Key:
        if (m_keyHeld[e.id] == e.down) return true;
        if (contains(keysChanged, e.id)) return false;
        keysChanged.push_back(e.id);
        m_keyHeld[e.id] = e.down;
        (e.down ? m_keyDown : m_keyUp)[e.id] = true;
        return true;
    case EventType::Scroll:
        m_scroll += e.amount;
        return true;
    case EventType::Text:
        m_text += e.text;
        return true;
    }
    return true;
}

// Sets the lasting state and the one-frame flag together. Pointer 0 comes here too, so button 0
// follows the first touch as well as the mouse.
void InputSystem::setButton(int button, bool down) {
    m_buttonHeld[button] = down;
    (down ? m_buttonDown : m_buttonUp)[button] = true;
}

void InputSystem::pointerDown(const RawEvent& e) {
    Pointer& p = pointer(e.id, e.source);
    p.source = e.source;
    // Moves before held is set: the hover target is then current for the press, and no touch is
    // looked up, as none exists yet.
    moveTo(p, e.position);
    p.held = true;
    p.pressPosition = e.position;
    p.lastDelta = {};
    // The touch and button are recorded before onPointerDown, so a component that asks Input from
    // its callback already sees them.
    m_touches.push_back({e.id, e.position, {}, TouchPhase::Began});
    if (e.id == 0) setButton(0, true);
    // Remembers the object pressed, to compare with the one under the pointer on release.
    p.press = p.hover;
    send(p.hover.get(), &Component::onPointerDown, p);
}

void InputSystem::pointerMove(const RawEvent& e) {
    Pointer& p = pointer(e.id, e.source);
    if (!p.held && p.source == PointerSource::Touch && e.source == PointerSource::Touch) return; // a lifted finger has no position
    moveTo(p, e.position);
}

void InputSystem::pointerUp(const RawEvent& e) {
    Pointer& p = pointer(e.id, e.source);
    // Still held here, so the touch takes its final position and the hover target is renewed
    // before the click test.
    moveTo(p, e.position);
    p.held = false;
    if (Touch* t = findTouch(e.id)) t->phase = TouchPhase::Ended;
    if (e.id == 0) setButton(0, false);
    // Null after cancelPress or a press on nothing, and then no click follows. Since held is
    // already false, receivers see pressed as false.
    GameObject* pressed = endPress(p);
    if (pressed && pressed == p.hover.get()) send(pressed, &Component::onPointerClick, p);
    if (p.source == PointerSource::Touch) {
        GameObject* left = p.hover.get();
        // Hover and position are dropped before the exit call; with known false, beforeFrame no
        // longer looks for a target under the lifted finger.
        p.hover = nullptr;
        p.known = false;
        send(left, &Component::onPointerExit, p);
    }
}

void InputSystem::cancelPointers() {
    for (size_t i = 0; i < m_pointers.size(); ++i) {
        Pointer& p = m_pointers[i];
        if (!p.held) continue;
        // The pointer's hover and position are kept; only the press ends.
        p.held = false;
        if (Touch* t = findTouch(p.id)) t->phase = TouchPhase::Canceled;
        if (p.id == 0) setButton(0, false);
        endPress(p);
    }
}

GameObject* InputSystem::endPress(Pointer& p) {
    GameObject* pressed = p.press.get();
    // Cleared before the callback, so a cancelPress made from onPointerUp finds nothing to end and
    // the object is not told twice.
    p.press = nullptr;
    send(pressed, &Component::onPointerUp, p);
    return pressed;
}

InputSystem::Pointer& InputSystem::pointer(int id, PointerSource source) {
    for (Pointer& p : m_pointers)
        if (p.id == id) return p;
    Pointer p;
    p.id = id;
    p.source = source;
    m_pointers.push_back(p);
    return m_pointers.back();
}

const InputSystem::Pointer* InputSystem::findPointer(int id) const {
    for (const Pointer& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

Touch* InputSystem::findTouch(int fingerId) {
    // Skips finished touches, which stay in the list until the next frame and may share their id
    // with a newer one.
    for (Touch& t : m_touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void InputSystem::moveTo(Pointer& p, Vector2 position) {
    // The first known position gives no movement, so a finger landing far from its last place does
    // not report a jump.
    p.lastDelta = p.known ? position - p.position : Vector2{};
    p.position = position;
    p.known = true;
    // Follows the pointer while it is up and stays fixed during a press, which lets receivers
    // measure a drag.
    if (!p.held) p.pressPosition = position;
    if (p.held)
        if (Touch* t = findTouch(p.id)) {
            // Sums all moves of the frame: from x = 10 to 14 and then to 20 gives 4 + 6 = 10,
            // while lastDelta holds only the 6.
            t->deltaPosition += position - t->position;
            t->position = position;
            // Began lasts its whole first frame even if the finger moves, so game code cannot miss
            // the start of a touch.
            if (t->phase != TouchPhase::Began && t->deltaPosition != Vector2{}) t->phase = TouchPhase::Moved;
        }
    refreshHover(p);
}

void InputSystem::refreshHover(Pointer& p) {
    GameObject* now = pickTarget(p.position);
    GameObject* before = p.hover.get();
    if (now == before) return;
    // Pointer records may move while callbacks run (a new pointer), so refer to it by id.
    const int id = p.id;
    // Stored before the callbacks, so that a nested refresh compares with the new target; the old
    // object hears its exit before the new one hears its enter.
    p.hover = now;
    if (const Pointer* q = findPointer(id)) send(before, &Component::onPointerExit, *q);
    if (const Pointer* q = findPointer(id)) send(now, &Component::onPointerEnter, *q);
}

void InputSystem::send(GameObject* target, Callback callback, const Pointer& p) const {
    // Callers pass a null target freely; inactive and destroyed objects get nothing either.
    if (!target || target->isDestroyed() || !target->activeInHierarchy()) return;
    PointerEvent event;
    event.pointerId = p.id;
    event.position = p.position;
    event.pressPosition = p.pressPosition;
    event.delta = p.lastDelta;
    event.pressed = p.held;
    event.target = target;
    // A list taken beforehand, because a callback may add or remove components; those added during
    // the loop do not get this event.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components()) receivers.emplace_back(c.get());
    const Ref<GameObject> alive(target);
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.get();
        // Checked again before each call, as an earlier receiver may have destroyed this component
        // or switched the object off.
        if (!c || c->isDestroyed() || !alive || !alive->activeInHierarchy()) continue;
        (c->*callback)(event);
    }
}

} // namespace vv
