/*
 * Carries one ghosted piece with the pointer and previews its best snap until a click places it.
 * SpawnGhostToMouse fills _spawnedPiece, which update needs before it does anything. Each frame
 * follow first moves the piece to the pointer, then findTarget may pull it onto a socket and
 * remembers the pair in _localSocket and _targetSocket. A later click makes place commit that pair
 * and empty the references, so that the next spawn is accepted.
 */
#include "snapping/samples/SnappableSpawner.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "snapping/JoineryScene.h"
#include "snapping/SnapGhostable.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"
#include "snapping/SnapText.h"
#include "snapping/samples/AnyObjectSpawner.h"

namespace velvane::snapping {

namespace {

// Starting value of the search for the smallest screen distance; a pair must be nearer than this
// to be chosen.
constexpr float kNoPair = 999999;

// Drops the depth, so sockets far apart in the world can still count as close when the camera sees
// them side by side.
vv::Vector2 onScreen(const vv::Camera& cam, vv::Vector3 world) { return vv::toVector2(cam.worldToScreenPoint(world)); }

} // namespace

bool SnappableSpawner::debugMessages() const { return showDebugMessages || JoineryScene::sceneData().showDebugMessages; }

void SnappableSpawner::SpawnGhostToMouse() {
    if (_spawnedPiece) {
        vv::log::warning(kSpawnerBusy);
        return;
    }
    if (!prefabToSpawn) return;
    vv::GameObject& clone = engine().instantiate(*prefabToSpawn);
    clone.setName("Spawned-" + std::to_string(++m_spawnCount));
    for (const vv::WheelCollider* wheel : clone.getComponentsInChildren<vv::WheelCollider>(true))
        vv::log::warning("Spawned piece has a wheel collider on \"" + wheel->gameObject().name() +
                         "\": the physics engine lets it pull the piece about while it is held");
    for (SnapGhostable* ghost : clone.getComponentsInChildren<SnapGhostable>(true)) ghost->MakeGhost();
    // Without a SnapPiece the reference is empty: update leaves the clone alone and the next spawn
    // is not refused.
    _spawnedPiece = clone.getComponent<SnapPiece>();
    pointerMode = PointerSnapMode::ABSOLUTE_PROJECTION;
    currentDistance = initialDistanceToSpawnAt;
    indexOfLocalSocket = 0;
    _targetSocket.reset();
    if (!_spawnedPiece) vv::log::warning("Spawned \"" + clone.name() + "\" has no SnapPiece; nothing snaps");
}

void SnappableSpawner::update() {
    if (!_spawnedPiece || !vv::Camera::main()) return;
    // The click comes before follow, so the piece is placed as the last frame previewed it, with
    // the pair found then. The return matters: place empties _spawnedPiece, which the steps below
    // dereference.
    if (vv::Input::getMouseButtonDown(0)) {
        place();
        return;
    }
    scroll();
    follow();
    findTarget();
}

void SnappableSpawner::follow() {
    const vv::Camera& cam = *vv::Camera::main();
    const vv::Vector2 at = vv::Input::mousePosition();
    vv::Transform& t = _spawnedPiece->transform();
    if (pointerMode == PointerSnapMode::RELATIVE_TO_LAST_SNAP) {
        // Shifts the piece by the pointer's travel since the snap began. With the pointer then at
        // x 2 and now at 2.5, a piece recorded at x 1 goes to 1.5. This also takes it off last
        // frame's preview, so findTarget measures from the pointer's position again.
        const vv::Vector3 now = cam.screenToWorldPoint({at.x, at.y, currentDistance});
        t.setPosition(m_positionAtSnap + (now - m_pointerAtSnap));
        return;
    }
    t.setPosition(cam.screenToWorldPoint({at.x, at.y, currentDistance}));
}

void SnappableSpawner::findTarget() {
    const vv::Camera& cam = *vv::Camera::main();
    const bool debug = debugMessages();
    SnapSocket* bestLocal = nullptr;
    SnapSocket* bestTarget = nullptr;
    float bestDistance = kNoPair;
    for (SnapSocket* local : _spawnedPiece->GetAllUnconnectedSockets()) {
        // The ray goes through the held piece's socket as seen on screen, not through the pointer,
        // so each free socket looks for a target of its own.
        const vv::Ray ray = cam.screenPointToRay(onScreen(cam, local->attachPoint()));
        std::vector<vv::RaycastHit> hits;
        const SnapPiece* target = _spawnedPiece->FirstSnapPieceAlongRayWithAvailableSockets(ray, hits, local);
        if (!target) continue;
        for (const vv::RaycastHit& hit : hits) {
            SnapSocket* near = target->NearestUnconnectedSocketScreenSpace(onScreen(cam, hit.point), cam, 0, *local, debug);
            if (!near) {
                if (debug) vv::log::info("HIT on the room, but no unconnected sockets within range of point: " + vv::toString(hit.point));
                continue;
            }
            if (debug)
                vv::log::info("Found " + std::to_string(hits.size()) + " hits on target piece; this one has nearest socket: " +
                              near->ToString() + " near hit: " + vv::toString(hit.point));
            const float d = vv::distance(onScreen(cam, local->attachPoint()), onScreen(cam, near->attachPoint()));
            // Strictly less: of two equally near pairs the first one found stays.
            if (d < bestDistance) {
                bestDistance = d;
                bestLocal = local;
                bestTarget = near;
            }
        }
    }
    if (!bestTarget) {
        // Only the frame that loses the target switches the mode and the ghosts back.
        // currentDistance keeps the depth of the last snap, so the piece does not jump back to its
        // spawn distance.
        if (pointerMode == PointerSnapMode::RELATIVE_TO_LAST_SNAP) {
            pointerMode = PointerSnapMode::ABSOLUTE_PROJECTION;
            setGhostsSnapped(false);
        }
        _targetSocket.reset();
        return;
    }
    // Entered only on the first frame of a snap. The pointer and piece positions must be recorded
    // before SnapTo below moves the piece, and at the target's depth, as follow measures the
    // pointer's travel from them.
    if (pointerMode == PointerSnapMode::ABSOLUTE_PROJECTION) {
        pointerMode = PointerSnapMode::RELATIVE_TO_LAST_SNAP;
        currentDistance = cam.worldToScreenPoint(bestTarget->attachPoint()).z;
        const vv::Vector2 at = vv::Input::mousePosition();
        m_pointerAtSnap = cam.screenToWorldPoint({at.x, at.y, currentDistance});
        m_positionAtSnap = _spawnedPiece->transform().position();
    }
    _localSocket = bestLocal;
    _targetSocket = bestTarget;
    bestLocal->SnapTo(*bestTarget, false, true);
    setGhostsSnapped(true);
}

void SnappableSpawner::scroll() {
    // A value that is not a number would pass the zero test and count as a downward turn, hence
    // the finite check.
    const float axis = vv::Input::getAxis("Mouse ScrollWheel");
    if (axis == 0 || !std::isfinite(axis)) return;
    const int count = _spawnedPiece->CountUnconnectedSockets();
    if (count == 0) return;
    const int old = indexOfLocalSocket;
    // Wraps both ways: with 4 free sockets, going down from 0 gives (-1 % 4 + 4) % 4 = 3. The
    // return on a zero count keeps the remainder defined.
    indexOfLocalSocket = ((indexOfLocalSocket + (axis > 0 ? 1 : -1)) % count + count) % count;
    vv::log::info("SCROLL: " + floatText(axis) + " -- changing index of local socket from " + std::to_string(old) +
                  " to " + std::to_string(indexOfLocalSocket) + " (total socks on this object = " +
                  std::to_string(count));
}

void SnappableSpawner::setGhostsSnapped(bool snapped) {
    for (SnapGhostable* ghost : _spawnedPiece->gameObject().getComponentsInChildren<SnapGhostable>(true))
        if (!ghost->materialsForSnappedGhosts.empty()) ghost->SetSnapped(snapped);
}

void SnappableSpawner::place() {
    if (_targetSocket && _localSocket) {
        // The same snap as the preview, but this time linking the pieces. Without a pair the piece
        // simply stays where follow left it.
        _localSocket->SnapTo(*_targetSocket, true, true);
        SnapPiece* target = _targetSocket->parentPiece();
        if (removeWCRigidBodiesToo && target) {
            for (vv::WheelCollider* wheel : target->gameObject().getComponentsInChildren<vv::WheelCollider>()) {
                vv::Rigidbody* fake = wheel->gameObject().getComponent<vv::Rigidbody>();
                if (!fake) continue;
                if (debugMessages()) vv::log::info("Removing fake RB from WC = " + wheel->gameObject().name());
                if (debugMessages()) vv::log::info("Destroying!");
                engine().destroy(*fake);
            }
        }
    }
    for (SnapGhostable* ghost : _spawnedPiece->gameObject().getComponentsInChildren<SnapGhostable>(true))
        if (ghost->isGhosted) ghost->UnGhost();
    _spawnedPiece.reset();
    _localSocket.reset();
    _targetSocket.reset();
}

} // namespace velvane::snapping
