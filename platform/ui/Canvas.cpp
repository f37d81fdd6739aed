/*
 * Works out how many pixels a canvas unit covers and lays out one object on demand by walking its
 * chain of parents. Canvases add and remove themselves from a per-thread list as they are enabled
 * and disabled. Layout starts from the outermost canvas's root frame and applies each descendant
 * in turn, so nested canvases count as plain elements.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace vv {

float Canvas::pixelScale(Vector2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Averaging logarithms makes doubling and halving cancel out. A 2560x720 screen against
    // 1280x720 gives logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
    return std::exp2(mathf::lerp(logWidth, logHeight, matchWidthOrHeight));
}

UiFrame Canvas::rootFrame(Vector2 screen) const {
    const float s = pixelScale(screen);
    UiFrame frame;
    frame.rect = {0, 0, screen.x / s, screen.y / s};
    frame.scale = {s, s};
    return frame;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

namespace {
// Canvases belong to their thread's engine; engines on other threads keep their own.
std::vector<Canvas*>& registry() {
    thread_local std::vector<Canvas*> canvases;
    return canvases;
}
} // namespace

const std::vector<Canvas*>& Canvas::enabledCanvases() { return registry(); }

void Canvas::onEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void Canvas::onDisable() { std::erase(registry(), this); }

// Erasing again after onDisable does nothing, and it ensures that the list keeps no pointer to a
// destroyed canvas.
Canvas::~Canvas() { std::erase(registry(), this); }

Canvas* Canvas::rootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

std::optional<UiFrame> Canvas::frameOf(const GameObject& object) {
    return frameOf(object, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

std::optional<UiFrame> Canvas::frameOf(const GameObject& object, Vector2 screen) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        // Later hits overwrite earlier ones, so the outermost canvas wins.
        if (const Canvas* c = o->getComponent<Canvas>()) canvas = c;
    }
    if (!canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
    UiFrame frame = canvas->rootFrame(screen);
    size_t i = 0;
    while (chain[i] != &canvas->gameObject()) ++i;
    // The chain runs from the object upwards, so counting down from the canvas's index lays out
    // parents before children. For the canvas itself i is 0 and the root frame is returned
    // unchanged.
    while (i-- > 0) {
        const GameObject& o = *chain[i];
        const Vector3 p = o.transform().localPosition();
        const Vector3 s = o.transform().localScale();
        frame = layoutChild(frame, o.getComponent<RectTransform>(), {p.x, p.y}, {s.x, s.y});
    }
    return frame;
}

} // namespace vv
