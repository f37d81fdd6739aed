#pragma once
// The debug drawing of the snapping engine as world-space line segments: sockets as flat wire
// boxes (s × s × 0.1 s, s the piece's editor_ScaleSockets) with an arrow out, the free sockets of
// groups as red square frames, the faults of the graph check (SnapGraphCheck.h: a magenta line
// and boxes for a link apart, yellow boxes for free sockets that meet unlinked), and the lines
// a drag asks for while it runs. Collected by
// JoineryGizmos, which shows them only where the gizmo view is switched on.
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {
class Engine;
} // namespace vv

namespace velvane::snapping {

struct GizmoLine {
    vv::Vector3 from;
    vv::Vector3 to;
    vv::Color colour;
    float width = 0.02f;
};

namespace SnapGizmos {

// Whether drags record their lines (off: they record nothing).
inline bool recording = false;

// The sockets and groups of the active scene as the rules of the debug drawing say.
std::vector<GizmoLine> sceneLines(const vv::Engine& engine);
// The 12 edges of a box of size about centre, turned by rotation.
void wireBox(std::vector<GizmoLine>& out, vv::Vector3 centre, vv::Quaternion rotation, vv::Vector3 size, vv::Color colour);
// A line from start along the rotated +Z of length, with four head lines back to 0.8 of it.
void arrow(std::vector<GizmoLine>& out, vv::Vector3 start, vv::Quaternion rotation, float length, vv::Color colour);
// A line a drag draws this frame (kept only while recording).
void drawLine(vv::Vector3 from, vv::Vector3 to, vv::Color colour);
// The lines drawn since the last call.
std::vector<GizmoLine> takeFrameLines();

} // namespace SnapGizmos

} // namespace velvane::snapping
