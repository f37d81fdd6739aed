#pragma once
// Building UI objects in code, for content/ to compose screens quickly. Each function creates
// a named object (with its children) under parent and returns its main component; names are
// what script paths use ("Canvas/Menu/Play"). Sizes and positions in canvas units.
//   Button/AnimatedButton  object with Image + Button, child "Text"
//   Toggle                 "Background" (Image) with "Checkmark" (Image), child "Label"
//   Slider                 "Background", "Fill Area/Fill", "Handle Slide Area/Handle"
//   InputField             Image + InputField, children "Placeholder" and "Text"
//   ScrollView             Image + ScrollRect, "Viewport" (RectMask) with "Content"
//   Popup                  Image + Popup, inactive until opened unless told
#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/UiDrawList.h"

namespace vv {

class AnimatedButton;
class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class Popup;
class Scene;
class ScrollRect;
class Slider;
class Text;
class Toggle;

namespace ui {

// Where an element sits: anchor and pivot at one point of the parent (fractions, (0.5, 0.5)
// the centre), the pivot moved by position, and a size.
struct Placement {
    Vector2 size{160, 40};
    Vector2 position;
    Vector2 anchor{0.5f, 0.5f};
};

struct Theme {
    Color buttonColor{0.20f, 0.45f, 0.85f, 1};
    Color textColor = Color::white();
    Color fieldColor{0.95f, 0.95f, 0.95f, 1};
    Color fieldTextColor{0.1f, 0.1f, 0.1f, 1};
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
    Color trackColor{0.25f, 0.25f, 0.3f, 1};
    Color fillColor{0.30f, 0.65f, 1.0f, 1};
    int fontSize = 24;
};
// The look the functions below use; change it before building. It belongs to the current
// engine and starts as above with each one.
Theme& theme();

Canvas& makeCanvas(Scene& scene, std::string name, int sortingOrder = 0, Vector2 referenceResolution = {1280, 720});
// A plain image stretched over the parent (inset by margin), or placed when at is given.
Image& makePanel(GameObject& parent, std::string name, Color color, float margin = 0);
Image& makeImage(GameObject& parent, std::string name, Color color, Placement at = {});
Text& makeText(GameObject& parent, std::string name, std::string text, Placement at = {},
               TextAnchor alignment = TextAnchor::MiddleCenter, int fontSize = 0);
Button& makeButton(GameObject& parent, std::string name, std::string label, Placement at = {},
                   std::function<void()> onClick = {});
AnimatedButton& makeAnimatedButton(GameObject& parent, std::string name, std::string label, Placement at = {},
                                   std::function<void()> onClick = {});
Toggle& makeToggle(GameObject& parent, std::string name, std::string label, bool isOn, Placement at = {});
Slider& makeSlider(GameObject& parent, std::string name, float minValue, float maxValue, float value,
                   Placement at = {});
InputField& makeInputField(GameObject& parent, std::string name, std::string placeholder, Placement at = {},
                           bool password = false);
ScrollRect& makeScrollView(GameObject& parent, std::string name, Vector2 contentSize, Placement at = {});
Popup& makePopup(GameObject& parent, std::string name, Color color, Placement at = {}, bool open = false);

} // namespace ui
} // namespace vv
