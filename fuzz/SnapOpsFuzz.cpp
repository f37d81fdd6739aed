// The snapping engine under any sequence of operations: bytes decode into clones, SnapTo with
// each flag pair, connects, disconnects, moved attach points, drags, destruction, group moves
// and spoiled poses. After each operation: links are symmetric and never within one piece, a
// link SnapTo just made meets (within the alignment tolerance, opposed), every coupling joint
// whose bodies live belongs to a live link of its socket, and only spoiled objects are not finite.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/Check.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/Finite.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "snapping/DragDropAction3D.h"
#include "snapping/JoineryScene.h"
#include "snapping/PhysicsJoints.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

using namespace velvane::snapping;

namespace {

// The clone step copies a piece only while the list is shorter than this, so the three starting
// pieces leave room for 13 more.
constexpr size_t kMaxPieces = 16;
constexpr const char* kSpoiled = "spoiled";

// Hands out the input one byte at a time. Past the end it yields zeros, so an operation whose
// bytes run out midway still finishes with zero arguments; only empty() ends the run. As
// coordinates, byte 128 gives 0, byte 0 gives -8 and byte 255 gives 7.9375.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    // A coordinate in [-8, 8) in sixteenths.
    float coordinate() { return (static_cast<float>(next()) - 128) / 16; }
    vv::Vector3 vector() { return {coordinate(), coordinate(), coordinate()}; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The scene one input plays in. The engine is declared first because physics and input are built
// on it by reference, and members are destroyed in reverse order. The destructor shuts the engine
// down while all of them still exist.
struct World {
    vv::Engine engine;
    vv::PhysicsWorld physics{engine};
    vv::InputSystem input{engine};
    vv::Camera* camera = nullptr;
    // One instance of each joint kind, shared by the sockets of every module built with it.
    std::shared_ptr<SnapJoint> joints[3] = {std::make_shared<SelfMatchingJoint>(), std::make_shared<UniversalJoint>(),
                                            std::make_shared<PhysicsFixedJoint>()};
    std::vector<vv::Ref<SnapPiece>> pieces;

    World() {
        vv::GameObject& cam = engine.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -30});
        camera = &cam.addComponent<vv::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 12;
        vv::GameObject& settings = engine.createObject("Settings");
        // The object stays inactive while the component is added, so the flag is already false
        // when the object becomes active.
        settings.setActive(false);
        settings.addComponent<JoineryScene>().showDebugMessages = false;
        settings.setActive(true);
        // Centres at x = -4, 0 and 4, one module per joint kind. With sockets one unit from the
        // centre, facing sockets of neighbours start 2 apart (-3 and -1), so nothing is joined at
        // first.
        for (int i = 0; i < 3; ++i) module(i, {static_cast<float>(4 * i - 4), 0, 0});
    }
    ~World() { engine.shutdown(); }

    void module(int kind, vv::Vector3 at) {
        vv::GameObject& o = engine.createObject("M" + std::to_string(pieces.size()));
        o.transform().setPosition(at);
        SnapPiece& p = o.addComponent<SnapPiece>();
        // Two sockets at the ends of a box 2 wide, each looking outwards along its own end.
        const vv::Vector3 ends[2] = {vv::Vector3::right(), vv::Vector3::left()};
        for (const vv::Vector3& end : ends) {
            SnapSocket& s = p.CreateSocket(end.x > 0 ? "entry" : "exit");
            s.transform().setLocalPosition(end);
            s.transform().setLocalRotation(vv::Quaternion::lookRotation(end));
            s.sharedJoint = joints[kind % 3];
        }
        o.addComponent<vv::BoxCollider>().setSize({2, 1, 1});
        pieces.emplace_back(&p);
    }

    SnapPiece* piece(Bytes& in) {
        // A destroyed piece leaves an empty Ref. Dropping those here, before the modulo, means the
        // index only lands on live pieces: with 5 left, byte 7 picks index 2. When none are left,
        // no byte is consumed.
        std::erase_if(pieces, [](const vv::Ref<SnapPiece>& p) { return !p; });
        if (pieces.empty()) return nullptr;
        return pieces[in.next() % pieces.size()].get();
    }
    SnapSocket* socket(Bytes& in) {
        SnapPiece* p = piece(in);
        if (!p) return nullptr;
        const std::vector<SnapSocket*> all = p->sockets();
        // A piece byte, then a socket byte. The result is null when there is no piece or the piece
        // has no sockets, so callers must test it.
        return all.empty() ? nullptr : all[in.next() % all.size()];
    }
    void pointAt(vv::Vector3 world) {
        // The move is only queued, so one frame runs before the caller goes on with the drag.
        input.queuePointerMove(vv::toVector2(camera->worldToScreenPoint(world)));
        engine.runFrames(1);
    }

    // Spoiled objects carry the name, which clones keep.
    static bool isSpoiled(const vv::GameObject& o) {
        // Ancestors count too, because a child's world pose is built from theirs.
        for (const vv::GameObject* at = &o; at; at = at->parent())
            if (at->name() == kSpoiled) return true;
        return false;
    }

    void check() const {
        for (SnapSocket* s : engine.findObjectsOfType<SnapSocket>()) {
            SnapSocket* partner = s->socketConnectedTo.get();
            // An unlinked socket has no partner to compare, but its joints are still examined
            // below.
            if (partner) {
                FUZZ_CHECK(partner->socketConnectedTo.get() == s);
                FUZZ_CHECK(partner->parentPiece() != s->parentPiece());
            }
            for (const vv::Ref<vv::Component>& c : s->componentsAddedToParentPieceByJoint) {
                const auto* joint = dynamic_cast<const vv::Joint*>(c.get());
                // The list holds components of any kind. Those that are not joints, are destroyed
                // or have lost their connected body say nothing about a link and are passed over.
                if (!joint || joint->isDestroyed() || !joint->connectedBody()) continue;
                // A destroyed partner leaves its coupling in place; any other coupling is on a live link.
                FUZZ_CHECK(partner);
                // The joint must pull on the body of the piece at the other end of this very link;
                // a joint left over from an earlier link would name another body.
                const SnapPiece* other = partner->parentPiece();
                FUZZ_CHECK(other && joint->connectedBody() == other->gameObject().getComponent<vv::Rigidbody>());
            }
        }
        engine.forEachActiveObject([&](vv::GameObject& o) {
            if (isSpoiled(o)) return;
            FUZZ_CHECK(vv::detail::isFinite(o.transform().position()));
            FUZZ_CHECK(vv::detail::isFinite(o.transform().rotation()));
        });
    }
};

// True when the attach points are within 0.0102 of each other and the turn still needed to snap a
// onto b is nearly none, which is how two opposed sockets are recognised.
bool meet(const SnapSocket& a, const SnapSocket& b) {
    return vv::distance(a.attachPoint(), b.attachPoint()) <= 0.0101f + 1e-4f &&
           vv::angle(a.CalculateRotationToSnapOntoSocket(b), vv::Quaternion::identity()) <= 0.11f;
}

// The first byte modulo 12 picks the operation and the following bytes its arguments. An operation
// that finds no piece or socket does nothing. Value 11 has no case of its own and runs a frame.
void apply(World& w, Bytes& in) {
    switch (in.next() % 12) {
    case 0: // clone
        // piece() comes first in the condition, so the list has just been purged when its size is
        // compared with the cap.
        if (SnapPiece* p = w.piece(in); p && w.pieces.size() < kMaxPieces) {
            vv::GameObject& copy = w.engine.instantiate(p->gameObject());
            copy.transform().setPosition(copy.transform().position() + in.vector());
            if (SnapPiece* c = copy.getComponent<SnapPiece>()) w.pieces.emplace_back(c);
        }
        break;
    case 1: { // SnapTo with a flag pair
        SnapSocket* moving = w.socket(in);
        SnapSocket* target = w.socket(in);
        const std::uint8_t flags = in.next();
        if (!moving || !target || moving == target) break;
        const bool connect = flags & 1;
        // The low bit asks for a connection and the next bit is SnapTo's third argument, so 3 sets
        // both. The meeting is tested only here, straight after a snap that reports success and
        // left a link, since later operations may pull linked sockets apart.
        if (moving->SnapTo(*target, connect, flags & 2) && connect && moving->isConnected())
            FUZZ_CHECK(moving->socketConnectedTo == target && meet(*moving, *target));
        break;
    }
    case 2:
        // Both picks may land on the same socket or the same piece; the check afterwards requires
        // that no such link exists.
        if (SnapSocket* a = w.socket(in); a)
            if (SnapSocket* b = w.socket(in)) a->ConnectWithoutMoving(*b, in.next() & 1);
        break;
    case 3:
        if (SnapSocket* s = w.socket(in)) s->DisconnectWithoutMoving();
        break;
    case 4:
        if (SnapPiece* p = w.piece(in)) p->DisconnectAllSockets();
        break;
    case 5:
        if (SnapSocket* s = w.socket(in)) s->setLocalAttachPointInParent(in.vector());
        break;
    case 6: { // drag from a piece to two points and drop
        SnapPiece* p = w.piece(in);
        if (!p) break;
        DragDropAction3D drag(nullptr, DragDropSnapMode::METERS_3D, 5, in.next() & 1);
        // The pointer starts at most 0.8 from the piece's position on each axis and is in place
        // before the drag starts.
        w.pointAt(p->transform().position() + in.vector() * 0.1f);
        drag.StartDrag(p->gameObject(), nullptr);
        for (int step = 0; step < 2; ++step) {
            w.pointAt(in.vector());
            drag.UpdateDrag();
        }
        drag.TriggerDrop();
        break;
    }
    case 7:
        if (SnapPiece* p = w.piece(in)) w.engine.destroyImmediate(p->gameObject());
        break;
    case 8:
        if (SnapPiece* p = w.piece(in)) {
            SnapPiece* other = w.piece(in);
            // A set low bit passes the second piece's group, a clear one passes null.
            p->MoveToGroup(other && (in.next() & 1) ? other->group() : nullptr);
        }
        break;
    case 9: // spoil a socket's pose, or the scale of a piece without a body
        if (SnapSocket* s = w.socket(in)) {
            const std::uint8_t how = in.next() % 3;
            SnapPiece* p = s->parentPiece();
            // Flattening y to zero is kept to pieces without a Rigidbody. It leaves before the
            // renaming below, so these objects must still have finite positions and rotations.
            if (how == 2) {
                if (p && !p->gameObject().getComponent<vv::Rigidbody>()) p->transform().setLocalScale({1, 0, 1});
                break;
            }
            if (how == 0) s->transform().setLocalPosition({NAN, 0, 0});
            if (how == 1) s->transform().setLocalRotation({INFINITY, 0, 0, 1});
            // The name exempts this socket and its descendants from the finite check. Its links
            // and joints are still checked.
            s->gameObject().setName(kSpoiled);
        }
        break;
    case 10:
        // The angle about z runs from -180 up to just under 180 degrees: a coordinate of 4 turns
        // the piece by 90.
        if (SnapPiece* p = w.piece(in))
            p->transform().setPositionAndRotation(in.vector(), vv::Quaternion::euler(0, 0, in.coordinate() * 22.5f));
        break;
    default:
        w.engine.runFrames(1);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process, before the first World is built; the comma
    // expression does the setup and yields true.
    static const bool quiet = (vv::log::setEchoToStdout(false), vv::Screen::setSize(1280, 720), true);
    (void)quiet;
    // A fresh world for each input keeps one run from affecting the next.
    World world;
    Bytes in(data, size);
    // At most 64 operations, fewer when the bytes run out. Checking after each one stops at the
    // operation that broke a rule.
    for (int op = 0; op < 64 && !in.empty(); ++op) {
        apply(world, in);
        world.check();
    }
    return 0;
}
