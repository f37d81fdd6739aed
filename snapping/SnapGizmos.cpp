/*
 * Builds lists of coloured segments from two sources. sceneLines walks the pieces and runs the
 * graph check afresh on each call, while drawLine appends to a static buffer that takeFrameLines
 * hands over and empties. The shape helpers only append to the vector they are given, so several
 * shapes can share one list.
 */
#include "snapping/SnapGizmos.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "snapping/SnapGraphCheck.h"
#include "snapping/SnapGroup.h"
#include "snapping/SnapPiece.h"
#include "snapping/SnapSocket.h"

namespace velvane::snapping::SnapGizmos {

namespace {

// Grows until takeFrameLines is called, so lines from several frames add up if nobody collects
// them while recording is on.
std::vector<GizmoLine> s_frameLines;

void socketBox(std::vector<GizmoLine>& out, const SnapSocket& socket, float s) {
    const vv::Quaternion turn = socket.transform().rotation();
    wireBox(out, socket.attachPoint(), turn, {s, s, 0.1f * s}, socket.editor_GizmoColour);
    arrow(out, socket.attachPoint(), turn, s, socket.editor_GizmoColour);
}

// Four bars of length 2b and thickness b/10 at ±b about the attach point, in the socket's plane.
void groupFrame(std::vector<GizmoLine>& out, const SnapSocket& socket, float b, vv::Vector3 groupScale) {
    const vv::Quaternion turn = socket.transform().rotation();
    const vv::Vector3 c = socket.attachPoint();
    // The group's scale is applied before the turn, so it acts along the socket's own axes. With b
    // = 0.25 and a group scale of 2, the bars lie 0.5 from the centre, are 1 long and 0.05 thick.
    const auto at = [&](float x, float y) { return c + turn * vv::scale(groupScale, {x, y, 0}); };
    const float thickness = b / 10 * groupScale.x;
    out.push_back({at(-b, -b), at(-b, b), vv::Color::red(), thickness});
    out.push_back({at(b, -b), at(b, b), vv::Color::red(), thickness});
    out.push_back({at(-b, -b), at(b, -b), vv::Color::red(), thickness});
    out.push_back({at(-b, b), at(b, b), vv::Color::red(), thickness});
}

} // namespace

void wireBox(std::vector<GizmoLine>& out, vv::Vector3 centre, vv::Quaternion rotation, vv::Vector3 size,
             vv::Color colour) {
    const vv::Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i choose the positive side on x, y and z: i = 5 is the corner (+x, -y,
    // +z).
    const auto corner = [&](int i) {
        return centre + rotation * vv::Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    };
    // Corners joined by an edge differ in one bit. Starting only from the corner where that bit is
    // clear gives each edge once: 8 × 3 / 2 = 12.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) out.push_back({corner(i), corner(i | bit), colour});
}

void arrow(std::vector<GizmoLine>& out, vv::Vector3 start, vv::Quaternion rotation, float length, vv::Color colour) {
    const auto at = [&](vv::Vector3 local) { return start + rotation * local; };
    const vv::Vector3 tip = at({0, 0, length});
    out.push_back({start, tip, colour});
    const float side = 0.25f * length;
    const float back = 0.8f * length;
    for (vv::Vector3 head : {vv::Vector3{side, 0, back}, vv::Vector3{-side, 0, back}, vv::Vector3{0, side, back},
                             vv::Vector3{0, -side, back}})
        out.push_back({tip, at(head), colour});
}

std::vector<GizmoLine> sceneLines(const vv::Engine& engine) {
    std::vector<GizmoLine> out;
    for (const SnapPiece* piece : engine.findObjectsOfType<SnapPiece>()) {
        const SnapGroup* group = piece->group();
        const bool groupShowsAll = group && group->editorShowConnections == ShowConnectedSocketsMode::Always;
        for (const SnapSocket* socket : piece->sockets()) {
            // A connected socket gets a box when its piece has no group or the group is set to
            // Always. A free socket gets one unless the group is set to Always, where the red
            // frame below marks it instead.
            const bool drawBox = socket->isConnected() ? !group || groupShowsAll : !groupShowsAll;
            if (drawBox) socketBox(out, *socket, piece->editor_ScaleSockets);
            if (group && !socket->isConnected())
                groupFrame(out, *socket, piece->editor_ScaleSockets / 2, group->transform().localScale());
        }
    }
    for (const GraphFault& fault : checkSocketGraph(engine)) {
        const bool apart = fault.kind == GraphFault::Kind::LinkApart;
        const vv::Color colour = apart ? vv::Color::magenta() : vv::Color::yellow();
        // The floor of 0.2 keeps the box visible on pieces with tiny sockets: a scale of 0 gives
        // 0.3, a scale of 1 gives 1.5.
        const float s = std::max(fault.a->parentPiece()->editor_ScaleSockets, 0.2f) * 1.5f;
        for (const SnapSocket* socket : {fault.a, fault.b})
            wireBox(out, socket->attachPoint(), socket->transform().rotation(), {s, s, s}, colour);
        if (apart) out.push_back({fault.a->attachPoint(), fault.b->attachPoint(), colour, 0.05f});
    }
    return out;
}

void drawLine(vv::Vector3 from, vv::Vector3 to, vv::Color colour) {
    if (recording) s_frameLines.push_back({from, to, colour});
}

// Leaves an empty buffer behind, so a second call straight after returns nothing.
std::vector<GizmoLine> takeFrameLines() { return std::exchange(s_frameLines, {}); }

} // namespace velvane::snapping::SnapGizmos
