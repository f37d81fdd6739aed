#pragma once
// The showcase "Backdrop": the game's 2D backdrop (content/scenery/Backdrop.h) behind an
// orthographic camera, and a panel at the top left with the sky's clock Canvas/Panel/Clock
// ("HH:MM"), the stars' share Canvas/Panel/Stars ("50%"), the button Canvas/Panel/Rate
// (the clock's rate 1 → 60 → −60 → 3600 → 1), the toggle Canvas/Panel/Pause and the button
// Canvas/Panel/Hide; while hidden, a tap on the sky (Canvas/Sky) brings the panel back. The
// weather: its name Canvas/Panel/Weather, the switches Canvas/Panel/Wind and
// Canvas/Panel/Lightning (keeping their settings) and Canvas/Panel/Frequency (doubles it).
namespace vv {
class Scene;
}

namespace velvane::content {

void buildBackdropScene(vv::Scene& scene);

} // namespace velvane::content
