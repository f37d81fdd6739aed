#pragma once
// Walking the UI: the root canvases in drawing order, and the objects of a canvas depth first
// (a parent before its children, earlier siblings first: later ones draw on top), then the open
// modal layers (Modal.h) of that sortingOrder, the earliest opened first. Drawing and pointer
// hits use this same order, so what is drawn on top is what the pointer hits.
// Pure C++, no renderer needed; positions in screen pixels from the bottom-left.
#include <functional>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiFrame.h"

namespace vv {

class Canvas;
class Engine;
class GameObject;
class UiDrawList;

namespace ui {

struct UiNode {
    GameObject* object = nullptr;
    UiFrame frame;
    Rect clip;           // the clip of RectMasks above this object
    bool clipped = false;
};

struct UiWalk {
    std::function<void(const UiNode&)> visit;
    // Around the children of an object with a RectMask; may be empty.
    std::function<void(const Rect&)> pushClip;
    std::function<void()> popClip;
    // Before an open modal layer (a popup's background included) is walked; may be empty.
    std::function<void(GameObject&)> enterLayer;
};

Vector2 screenSize();
// The overlap of two rectangles (a clip inside a clip); empty where they do not meet.
Rect intersect(const Rect& a, const Rect& b);
// Active and enabled root canvases, lowest sortingOrder first.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);
void walkCanvas(Canvas& canvas, Vector2 screen, const UiWalk& walk);
// Every active canvas and open modal layer, in drawing order.
void walkAll(const Engine& engine, Vector2 screen, const UiWalk& walk);

// Draws every active canvas into list, in drawing order (the overlay's work, minus the GL).
void drawAll(const Engine& engine, UiDrawList& list, Vector2 screen);

// The object of the topmost raycast-target graphic under a point, or nullptr.
GameObject* raycastGraphic(const Engine& engine, Vector2 point);
// Where a hit on an object's graphic goes: the nearest UiControl at or above it, else itself.
GameObject* pointerTargetOf(GameObject& hit);
// The object that takes pointer events at a point, or nullptr when the point is not over UI.
GameObject* raycast(const Engine& engine, Vector2 point);

} // namespace ui
} // namespace vv
