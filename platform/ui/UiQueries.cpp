/*
 * Answers a scripted player's questions by running the same raycast as the real pointer, so a
 * point is accepted only if a press there would resolve to the wanted object. clickPoint tries
 * candidate points through pressReaches, while typeText focuses a field and then hands the text to
 * the input system.
 */
#include "platform/ui/UiQueries.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/detail/UiTree.h"

namespace vv::ui {

namespace {

// The part of the object's rectangle inside the screen and the masks above it.
Rect visibleRect(const GameObject& object, const Rect& own) {
    const Vector2 screen = screenSize();
    Rect visible = intersect(own, {0, 0, screen.x, screen.y});
    // Starts at the parent because a mask clips what is below it, not its own object.
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        const RectMask* mask = o->getComponent<RectMask>();
        const RectTransform* rt = o->getComponent<RectTransform>();
        if (mask && mask->enabled() && rt) visible = intersect(visible, rt->screenRect());
    }
    return visible;
}

} // namespace

std::optional<Vector2> clickPoint(GameObject& object) {
    const auto frame = Canvas::frameOf(object);
    if (!frame || !object.activeInHierarchy()) return std::nullopt;
    const Rect own = frame->screenRect();
    if (own.width <= 0 || own.height <= 0) return std::nullopt;
    auto reaches = [&](Vector2 p) { return pressReaches(object, p); };
    if (reaches(own.center())) return own.center();
    const Rect visible = visibleRect(object, own);
    constexpr int kSteps = 7;
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i) {
            // Samples lie at cell centres, never on the edge: a visible width of 70 gives x
            // offsets 5, 15 and so on to 65. Rows are tried from the bottom up.
            const Vector2 p{visible.x + visible.width * (static_cast<float>(i) + 0.5f) / kSteps,
                            visible.y + visible.height * (static_cast<float>(j) + 0.5f) / kSteps};
            if (reaches(p)) return p;
        }
    return own.center();
}

bool pressReaches(GameObject& object, Vector2 point) {
    // Both sides are resolved to the control that takes the pointer, so a hit on a button's label
    // counts as reaching the button, and the label itself counts as reached when the button is
    // hit.
    return raycast(object.engine(), point) == pointerTargetOf(object);
}

std::optional<std::string> displayedText(const GameObject& object) {
    // The input field is asked first, so its text wins on an object that also carries a Text.
    if (const InputField* field = object.getComponent<InputField>()) return field->text();
    if (const Text* text = object.getComponent<Text>()) return text->text;
    return std::nullopt;
}

Result<void> typeText(GameObject& object, std::string_view text, InputSystem& input) {
    InputField* field = object.getComponent<InputField>();
    if (!field) return fail(object.path() + " has no input field");
    if (!field->isInteractive()) return fail(object.path() + " is not interactable");
    // Focus is requested before the text is queued, so that the field is the one listening when
    // the text arrives.
    field->activateInputField();
    input.queueText(std::string(text));
    return {};
}

} // namespace vv::ui
