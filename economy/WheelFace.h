#pragma once
// Draws the prize wheel into the Image on its object: one wedge per segment of the SpinWheel
// beside it, from its ranges, each with its amount and its reward's picture, turned by the
// wheel's angle about Z so that the segment GetPrize names sits under the pointer at the top.
// The UI draws no rotation, so the picture is turned here: after every frame in which the
// angle changed, sizePixels² pixels are redrawn from the still face.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace vv {
class Texture2D;
}

namespace velvane::economy {

class WheelFace : public vv::Behaviour<WheelFace> {
public:
    int sizePixels = 320;
    std::vector<vv::Color> segmentColors; // repeated round the wheel
    vv::Color digitColor = vv::Color::white();
    vv::Color rimColor{0.1f, 0.1f, 0.14f, 1};

    void start() override;
    void lateUpdate() override;

private:
    void drawStill();
    void turn(float degrees);

    std::vector<vv::Color32> m_still;
    std::shared_ptr<vv::Texture2D> m_shown;
    float m_shownAngle = -1;
};

} // namespace velvane::economy
