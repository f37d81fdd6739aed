#pragma once
// The scripted player's pointer steps that hold the pointer down across frames (press, move,
// release, scroll) and the snapping check expect_connected; their shapes are in
// DragStepSyntax.h. The steps share one pointer: a move starts where the last press or move
// left it (the screen's centre at first), pressed or hovering, one pointer move a frame.
namespace vv {
class Engine;
}

namespace velvane::app {

class ScriptActions;
class ScriptPlayer;

// Adds the five steps to player; actions may be null (the pointer steps then fail).
void addDragSteps(ScriptPlayer& player, vv::Engine& engine, ScriptActions* actions);

} // namespace velvane::app
