/*
 * Drives the popup's scale and its background's alpha from one progress value between 0 and 1.
 * onEnable starts the opening at 0, and lateUpdate then moves the progress, applies it and keeps
 * the background just below the popup. When closing reaches 0, the background goes first and the
 * popup is then deactivated or destroyed.
 */
#include "platform/ui/Popup.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"

namespace vv {

namespace {
// Fast start, soft landing.
float easeOut(float t) {
    // Cubic curve: at half the time the popup is already at 1 - 0.125 = 0.875 of its size.
    const float u = 1 - mathf::clamp01(t);
    return 1 - u * u * u;
}
} // namespace

void Popup::awake() {
    const Vector3 s = transform().localScale();
    // Must be read before applyProgress overwrites the scale. A zero scale in x and y would keep
    // the popup invisible at every progress, so full size becomes one.
    m_fullScale = s.x == 0 && s.y == 0 ? Vector3::one() : s;
}

void Popup::open() {
    if (!gameObject().activeSelf()) {
        gameObject().setActive(true);
        return;
    }
    // Progress is kept, so reopening during a close grows from the current size.
    if (m_state == State::Closing || m_state == State::Closed) m_state = State::Opening;
}

void Popup::close() {
    if (!isActiveAndEnabled() || m_state == State::Closed) return;
    m_state = State::Closing;
}

void Popup::onEnable() {
    m_state = State::Opening;
    m_progress = 0;
    applyProgress();
    Modal::openLayer(this, gameObject());
}

void Popup::onDisable() {
    m_state = State::Closed;
    removeBackground();
    Modal::closeLayer(this);
}

void Popup::onDestroy() {
    removeBackground();
    Modal::closeLayer(this);
}

Popup::~Popup() { Modal::closeLayer(this); }

void Popup::lateUpdate() {
    if (m_state == State::Closed) return;
    const float step = animationSeconds > 0 ? engine().time().unscaledDeltaTime / animationSeconds : 1.0f;
    if (m_state == State::Opening) {
        m_progress = mathf::clamp01(m_progress + step);
        if (m_progress >= 1) m_state = State::Open;
    } else if (m_state == State::Closing) {
        m_progress = mathf::clamp01(m_progress - step);
    }
    applyProgress();
    placeBackground();
    if (m_state == State::Closing && m_progress <= 0) finishClosing();
}

void Popup::applyProgress() {
    transform().setLocalScale(m_fullScale * easeOut(m_progress));
    if (GameObject* bg = m_background.get())
        if (Image* image = bg->getComponent<Image>()) {
            image->color = backgroundColor;
            image->color.a = backgroundColor.a * m_progress;
        }
}

void Popup::placeBackground() {
    Canvas* canvas = Canvas::rootCanvasOf(gameObject());
    if (!canvas || &canvas->gameObject() == &gameObject()) {
        removeBackground();
        return;
    }
    GameObject& canvasObject = canvas->gameObject();
    // Climbs to the canvas's direct child that holds the popup, because only siblings can be
    // ordered against the background. The check above ensures that the popup is not the canvas
    // itself.
    GameObject* top = &gameObject();
    while (top->parent() != &canvasObject) top = top->parent();

    GameObject* bg = m_background.get();
    if (!bg) {
        bg = &canvasObject.scene().createObject("PopupBackground", &canvasObject);
        bg->addComponent<RectTransform>().stretch();
        bg->addComponent<Image>();
        m_background = bg;
        // The call earlier in lateUpdate found no background, so the new image gets its colour and
        // alpha here.
        applyProgress();
    } else if (bg->parent() != &canvasObject) {
        bg->setParent(&canvasObject, false);
    }
    const int topIndex = top->siblingIndex();
    const int bgIndex = bg->siblingIndex();
    // Taking the background out from below shifts the popup's branch down by one, hence topIndex -
    // 1. From indices 0 and 2 the background moves to 1. Coming from above there is no such shift,
    // so it takes topIndex itself.
    if (bgIndex < topIndex && bgIndex != topIndex - 1) bg->setSiblingIndex(topIndex - 1);
    if (bgIndex > topIndex) bg->setSiblingIndex(topIndex);
}

void Popup::removeBackground() {
    if (GameObject* bg = m_background.get()) {
        if (!bg->isDestroyed()) engine().destroy(*bg);
    }
    m_background = nullptr;
}

void Popup::finishClosing() {
    m_state = State::Closed;
    removeBackground();
    if (destroyWhenClosed)
        engine().destroy(gameObject());
    else
        gameObject().setActive(false);
}

} // namespace vv
