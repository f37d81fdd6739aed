#pragma once
// A view of the scene from its object's transform, looking along +Z (forward) with +Y up.
// Draws every frame it is enabled, lowest depth first, into the screen (its viewport rect) or
// into its target texture. The main camera is the enabled one on an object tagged
// "MainCamera", else the first enabled one.
//
// Points: screen points are pixels from the bottom-left of the camera's target; viewport
// points are fractions of the camera's rect (0..1, bottom-left origin). In both the z
// component is the distance in metres in front of the camera, along its forward axis.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Geometry.h"
#include "platform/math/Matrix4x4.h"

namespace vv {

class RenderTexture;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Behaviour<Camera> {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees (perspective)
    float orthographicSize = 5;  // half the view height, metres (orthographic)
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000;   // metres
    // Skybox falls back to the background colour when there is no sky to draw.
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0;             // drawing order, lowest first
    Rect rect{0, 0, 1, 1};       // viewport on the target, fractions
    int cullingMask = ~0;        // draws objects whose layer bit is set
    std::shared_ptr<RenderTexture> targetTexture;

    // The main camera, or nullptr.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // The target's pixel size (target texture or Screen) times rect.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // View matrix: world to the camera's left-handed view space (no scale).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 screenToViewportPoint(Vector3 screen) const;
    Vector3 viewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point: diverging rays for perspective, parallel to
    // forward for orthographic. Unit direction.
    Ray screenPointToRay(Vector2 pixels) const;
    Ray viewportPointToRay(Vector2 viewport) const;

    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

private:
    // Half the view's width and height at 1 m in front (perspective) or in metres (orthographic).
    Vector2 halfExtents() const;
};

} // namespace vv
