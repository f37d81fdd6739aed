#pragma once
// What drawing the last frame took, counted by the renderer while it draws.

namespace vv {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0; // renderers outside a camera's view
};

} // namespace vv
