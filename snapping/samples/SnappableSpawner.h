#pragma once
// Sample: a pointer spawner that previews and snaps pieces. SpawnGhostToMouse clones the
// template as "Spawned-<n>" and ghosts it; every frame the held piece follows the pointer and,
// when a free socket of it lines up on screen with a free socket of another piece under it,
// is snapped there as a preview (no link); the first mouse button places it, linking when it
// has a target. The scroll wheel picks the held piece's next or previous free socket.
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace velvane::snapping {

class SnapPiece;
class SnapSocket;

enum class PointerSnapMode { ABSOLUTE_PROJECTION = 0, RELATIVE_TO_LAST_SNAP = 1 };

class SnappableSpawner : public vv::Behaviour<SnappableSpawner> {
public:
    vv::Ref<vv::GameObject> prefabToSpawn;
    float initialDistanceToSpawnAt = 100;
    bool removeWCRigidBodiesToo = false;
    bool showDebugMessages = false;

    vv::Ref<SnapPiece> _spawnedPiece;
    PointerSnapMode pointerMode = PointerSnapMode::ABSOLUTE_PROJECTION;
    float currentDistance = 100;
    int indexOfLocalSocket = 0;
    vv::Ref<SnapSocket> _localSocket;
    vv::Ref<SnapSocket> _targetSocket;

    void SpawnGhostToMouse();
    void update() override;

private:
    bool debugMessages() const;
    void follow();
    void findTarget();
    void scroll();
    void place();
    void setGhostsSnapped(bool snapped);

    int m_spawnCount = 0;
    vv::Vector3 m_positionAtSnap;
    vv::Vector3 m_pointerAtSnap;
};

} // namespace velvane::snapping
