#pragma once
// Draws a polyline as a ribbon that faces the camera: positions in world space (or local to
// the object when useWorldSpace is false), width in metres and colour blended from start to
// end along the line's length, closed back to the first point when loop. The material's
// texture runs once along the line; its colour tints. Drawn with the transparent queue by
// sortingOrder like sprites.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace vv {

class Material;

class LineRenderer : public Behaviour<LineRenderer> {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int sortingOrder = 0;
    std::shared_ptr<Material> material;

    void setWidth(float width) { startWidth = endWidth = width; }
    void setColor(Color color) { startColor = endColor = color; }
    int positionCount() const { return static_cast<int>(positions.size()); }
    // The points in world space.
    std::vector<Vector3> worldPositions() const;

    static const std::vector<LineRenderer*>& allRenderers();

    void onEnable() override;
    void onDisable() override;
    ~LineRenderer() override;
};

} // namespace vv
