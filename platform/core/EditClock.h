#pragma once
// Counts the edits to any object's pose, parent or layer, so that a system mirroring them
// (physics) can tell with one comparison that nothing has changed since it last looked.
namespace vv::editClock {

inline unsigned long long g_edits = 0;

inline void tick() { ++g_edits; }
inline unsigned long long now() { return g_edits; }

} // namespace vv::editClock
