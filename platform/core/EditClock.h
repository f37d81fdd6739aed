#pragma once
// Counts the edits to any object's pose, parent or layer, so that a system mirroring them
// (physics) can tell with one comparison that nothing has changed since it last looked. The
// count belongs to the current engine (Engine::editCount) and starts at 0 with it.
namespace vv::editClock {

// One more edit; nothing without an engine.
void tick();
// The current engine's count; 0 without one.
unsigned long long now();

} // namespace vv::editClock
