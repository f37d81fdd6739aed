#pragma once
// The snapping kit's scenes.
//   "SnapLab" (SnapLabScene.cpp): the kit under the pointer, seen from the side along +z.
//     Three loose modules ("straight" at the origin, "flatShort" and "boost" apart from it) are
//     draggable and snap end to end; "Canvas/SpawnPiece" holds a new module under the pointer
//     to place and snap (the wheel picks its socket), "Canvas/SpawnObject" a coin; while a drag
//     does not snap, "Canvas/WhyNot" says why its nearest candidate does not fit. The scene has
//     no snapping settings of its own, so the first piece makes the defaults.
//   "SnapVehicle" (SnapVehicleScene.cpp): the vehicle sample on open ground. A chassis with an
//     engine block gets four wheel blocks snapped onto its sides as the scene is built, each
//     through a fixed-joint socket (every wheel its own body, held to the chassis), and drives
//     off along +z; "Canvas/Physics" gives the scene's first group a body of its own (the
//     sample's button); a wall spawner drops a crate beside the track every 3 s.
namespace vv {
class Scene;
}

namespace velvane::content {

void buildSnapLabScene(vv::Scene& scene);
void buildSnapVehicleScene(vv::Scene& scene);

} // namespace velvane::content
