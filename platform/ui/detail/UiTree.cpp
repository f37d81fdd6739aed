/*
 * Walks the UI hierarchy in drawing order and lets callbacks draw it or hit-test it. walkAll takes
 * the canvases by sorting order and inserts open modal layers after the last canvas of their
 * order; walkNode lays out each child from its parent's frame and carries the mask clip down.
 * drawAll and raycastGraphic share this walk, so the pointer finds what is seen on top. raycast
 * then turns the graphic hit into the control that owns it.
 */
#include "platform/ui/detail/UiTree.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiDrawList.h"

namespace vv::ui {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give an empty one, not a negative size: spans 0 to 10 and 20 to
    // 30 yield x0 = 20 and x1 = 10, which is raised to 20.
    return Rect::fromMinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

namespace {

// True for an object that is itself an open layer; its descendants are reached through it.
bool standsInFront(const GameObject& object) {
    const auto& open = Modal::openLayers();
    return std::find(open.begin(), open.end(), &object) != open.end();
}

// A popup's dimmed background goes with it, not with the canvas it hangs on.
bool isOpenBackground(const GameObject& object) {
    for (const GameObject* o : Modal::openLayers())
        if (const Popup* popup = o->getComponent<Popup>(); popup && popup->background() == &object) return true;
    return false;
}

// Visits the node before its children, so children draw over it. The clip passed to visit comes
// from the masks above; the node's own mask affects just its children.
void walkNode(GameObject& object, const UiNode& node, const UiWalk& walk) {
    if (walk.visit) walk.visit(node);
    if (object.childCount() == 0) return;
    const RectMask* mask = object.getComponent<RectMask>();
    UiNode child;
    child.clip = node.clip;
    child.clipped = node.clipped;
    if (mask && mask->enabled()) {
        const Rect own = node.frame.screenRect();
        // Nested masks narrow the clip, and the first one on the way down starts it. The result is
        // already intersected, so a visitor can test a point against node.clip alone.
        child.clip = node.clipped ? intersect(node.clip, own) : own;
        child.clipped = true;
        if (walk.pushClip) walk.pushClip(child.clip);
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        GameObject* c = &object.child(i);
        // Open layers and their popup backgrounds are left out here because walkAll visits them
        // separately; otherwise they would be drawn twice. Skipping an inactive child skips its
        // whole subtree.
        if (!c->activeSelf() || c->isDestroyed() || standsInFront(*c) || isOpenBackground(*c)) continue;
        const Vector3 p = c->transform().localPosition();
        const Vector3 s = c->transform().localScale();
        // The child node is reused for the siblings: object and frame are replaced each time,
        // while the clip is the same for all of them.
        child.object = c;
        child.frame = layoutChild(node.frame, c->getComponent<RectTransform>(), {p.x, p.y}, {s.x, s.y});
        walkNode(*c, child, walk);
    }
    // Pairs with the pushClip above under the same mask condition, so a callback must not switch
    // the mask on or off during the walk.
    if (mask && mask->enabled() && walk.popClip) walk.popClip();
}

} // namespace

Vector2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

namespace {

// Where an object stands in its scene: the sibling indices from its root down, the kept scene
// after the active one, so that canvases of equal order draw in hierarchy order.
std::vector<int> hierarchyKey(const Engine& engine, const GameObject& object) {
    std::vector<int> key;
    // Collected from the object upwards and reversed below. The second child of the first root in
    // the active scene gets {0, 0, 1}; a parent's key is a prefix of its child's and so sorts
    // before it.
    for (const GameObject* o = &object; o; o = o->parent()) key.push_back(o->siblingIndex());
    key.push_back(&object.scene() == &engine.activeScene() ? 0 : 1);
    std::reverse(key.begin(), key.end());
    return key;
}

} // namespace

std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine) {
    std::vector<std::pair<Canvas*, std::vector<int>>> found;
    // A nested canvas is not listed, since the walk of its root canvas already reaches it.
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isActiveAndEnabled() && &c->engine() == &engine && c->isRootCanvas())
            found.emplace_back(c, hierarchyKey(engine, c->gameObject()));
    // Keys are computed once before sorting, not in each comparison. They make the order of
    // canvases with equal sortingOrder definite, which std::sort alone would not.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> canvases;
    for (const auto& [canvas, key] : found) canvases.push_back(canvas);
    return canvases;
}

void walkCanvas(Canvas& canvas, Vector2 screen, const UiWalk& walk) {
    UiNode root;
    root.object = &canvas.gameObject();
    root.frame = canvas.rootFrame(screen);
    walkNode(canvas.gameObject(), root, walk);
}

namespace {

// An open layer as its own tree: laid out where it hangs, free of the clips above it.
void walkLayer(GameObject& object, Vector2 screen, const UiWalk& walk) {
    // The frame is computed through the layer's real ancestors, so the layer keeps its place and
    // scale although the walk starts at it. An object that has no frame is skipped.
    const std::optional<UiFrame> frame = Canvas::frameOf(object, screen);
    if (!frame) return;
    UiNode node;
    node.object = &object;
    node.frame = *frame;
    walkNode(object, node, walk);
}

} // namespace

void walkAll(const Engine& engine, Vector2 screen, const UiWalk& walk) {
    const std::vector<Canvas*> canvases = canvasesInDrawOrder(engine);
    for (size_t i = 0; i < canvases.size(); ++i) {
        walkCanvas(*canvases[i], screen, walk);
        const int order = canvases[i]->sortingOrder;
        // Layers wait for the last canvas of their order. With orders 0, 0 and 5, a layer of order
        // 0 comes after the second canvas and still below the third.
        if (i + 1 < canvases.size() && canvases[i + 1]->sortingOrder == order) continue;
        const std::vector<GameObject*> open = Modal::openLayers(); // a visit may open or close one
        for (GameObject* layer : open) {
            const Canvas* canvas = Canvas::rootCanvasOf(*layer);
            if (!canvas || &canvas->engine() != &engine || !canvas->isActiveAndEnabled() || canvas->sortingOrder != order)
                continue;
            // Called before the background is walked, so that a hit on the background or the layer
            // can replace what the callback sets.
            if (walk.enterLayer) walk.enterLayer(*layer);
            // The background goes first to lie beneath its popup; walkNode skipped it at its usual
            // place in the tree.
            if (const Popup* popup = layer->getComponent<Popup>(); popup && popup->background())
                walkLayer(*popup->background(), screen, walk);
            walkLayer(*layer, screen, walk);
        }
    }
}

// Draws each visited object's enabled graphics in component order, with the walk's clips forwarded
// to the list.
void drawAll(const Engine& engine, UiDrawList& list, Vector2 screen) {
    UiWalk walk;
    walk.visit = [&](const UiNode& node) {
        for (const Graphic* g : node.object->getComponents<Graphic>())
            if (g->enabled()) g->draw(list, node.frame);
    };
    walk.pushClip = [&](const Rect& clip) { list.pushClip(clip); };
    walk.popClip = [&] { list.popClip(); };
    walkAll(engine, screen, walk);
}

// Follows drawing order and lets later hits overwrite earlier ones, so the last hit is the
// topmost. It cannot stop at the first hit. The result is null when nothing was hit and no layer
// is open.
GameObject* raycastGraphic(const Engine& engine, Vector2 point) {
    GameObject* top = nullptr;
    UiWalk walk;
    walk.visit = [&](const UiNode& node) {
        // Parts cut off by a mask are not drawn, so they must not take the pointer either.
        if (node.clipped && !node.clip.contains(point)) return;
        if (!node.frame.screenRect().contains(point)) return;
        for (const Graphic* g : node.object->getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget) {
                top = node.object;
                return;
            }
    };
    // Nothing behind an open layer takes the pointer, even beside it.
    walk.enterLayer = [&](GameObject& layer) { top = &layer; };
    walkAll(engine, screenSize(), walk);
    return top;
}

// Climbs from the hit object to the nearest control, so a press on a button's label goes to the
// button. With no control up to the root canvas, the hit object itself is the target.
GameObject* pointerTargetOf(GameObject& hit) {
    for (GameObject* o = &hit; o; o = o->parent()) {
        if (o->getComponent<UiControl>()) return o;
        // Only a root canvas ends the climb; a nested canvas is passed, so a control above it is
        // still found.
        if (o->getComponent<Canvas>() && Canvas::rootCanvasOf(*o) == o->getComponent<Canvas>()) break;
    }
    return &hit;
}

GameObject* raycast(const Engine& engine, Vector2 point) {
    GameObject* hit = raycastGraphic(engine, point);
    return hit ? pointerTargetOf(*hit) : nullptr;
}

} // namespace vv::ui
