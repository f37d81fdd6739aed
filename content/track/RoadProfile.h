#pragma once
// The line of a road surface in a module's x–y plane. A profile starts at the origin heading
// along −x (the way every road runs) and is drawn like a pen: straights, arcs that turn the
// pitch, and gaps after which a new run starts (a jump's landing). Pitch is in degrees,
// positive when the road climbs; lengths in metres. Used when the module kit is built.
#include <vector>

#include "platform/math/Vector.h"

namespace velvane::content::track {

struct ProfilePoint {
    vv::Vector2 position;   // x (negative along the road) and y of the surface
    float pitchDegrees = 0; // climb angle of the road at this point
    float distance = 0;     // metres along the road from the module's start, gaps included
};

using ProfileRun = std::vector<ProfilePoint>;

class RoadProfile {
public:
    RoadProfile();

    RoadProfile& straight(float length);
    // Turns the pitch by turnDegrees (positive bends upwards) on a circle of this radius.
    RoadProfile& arc(float turnDegrees, float radius);
    // Ends the run; the next one starts dx further along −x and dy higher, at this pitch.
    RoadProfile& gap(float dx, float dy, float pitchDegrees);

    const std::vector<ProfileRun>& runs() const { return m_runs; }
    vv::Vector2 end() const { return m_runs.back().back().position; }
    float endPitch() const { return m_runs.back().back().pitchDegrees; }
    // Metres from the start to the end along −x.
    float length() const { return -end().x; }

private:
    void add(vv::Vector2 position, float pitch, float step);

    std::vector<ProfileRun> m_runs;
};

// Unit direction along the road at this pitch, and the surface normal there.
vv::Vector2 profileTangent(float pitchDegrees);
vv::Vector2 profileNormal(float pitchDegrees);

} // namespace velvane::content::track
