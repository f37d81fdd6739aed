#pragma once
// Scene queries and global physics settings, answered by the current PhysicsWorld. Rays see
// the world as of the last step plus any collider or body moved since (they sync first). Hits
// on a collider the ray starts inside are not reported. Layers are 0..31; a layer mask has bit
// n set to include layer n. Without a physics world queries find nothing, every layer collides
// and settings are not kept: the collision matrix and gravity belong to the world.
#include <limits>
#include <vector>

#include "platform/math/Geometry.h"

namespace vv {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    int triangleIndex = -1; // the triangle hit on a static mesh collider

    Rigidbody* rigidbody() const;
    GameObject& gameObject() const;
    Transform& transform() const;
};

namespace Physics {

inline constexpr int kAllLayers = -1;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest hit along the ray within maxDistance.
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers,
             bool hitTriggers = true);
bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kAllLayers, bool hitTriggers = true);
// Every collider the ray passes into (its first hit on each), nearest first.
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers,
                                   bool hitTriggers = true);

// The current world's collision matrix between layers; applies at once to existing contacts too.
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool getIgnoreLayerCollision(int layerA, int layerB);
bool layersCollide(int layerA, int layerB);

Vector3 gravity();
void setGravity(Vector3 metresPerSecondSquared);

} // namespace Physics

} // namespace vv
