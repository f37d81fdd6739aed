#pragma once
// The 2D sky behind an orthographic camera: a sprite 10 m before the camera covering its view,
// painted each frame as a vertical gradient blended between time-of-day shades as a simulated
// clock runs, and a star field that fades in over a night window and scrolls with parallax
// (a ParralaxObject with copies). Re-fits when the view's size or aspect changes, keeping the
// last good size for a view without area. Runs in start and update; clock in hours and
// seconds of the day, sizes in metres.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "scenery/SkyClock.h"

namespace vv {
class Camera;
class GameObject;
class Material;
class SpriteRenderer;
class Texture2D;
} // namespace vv

namespace velvane::scenery {

struct Stars {
    // A particle star field, emitted over a box of unit size.
    vv::Ref<vv::GameObject> starsTemplate;
    int starsOrderInLayer = 0;
    int starHourStart = 0;
    int starMinuteStart = 0;
    int starHourFinish = 0;
    int starMinuteFinish = 0;
    int starFadeInAndOutInMinutes = 0;
    float parallaxScale = 0;
    vv::Ref<vv::GameObject> spawnedStars;
    std::shared_ptr<vv::Material> myMaterial;
    int startTimeInSeconds = 0;
    int endTimeInSeconds = 0;
    int fadeTimeInSeconds = 0;
};

class TimeandSky : public vv::Behaviour<TimeandSky> {
public:
    float currentTime = 0; // hours, 0 ≤ value < 24
    float timeRate = 0;    // simulated seconds per real second; negative runs backwards
    bool pauseTime = false;
    float currentTimeInSeconds = 0;
    bool spawnBackground = false;
    float camSizeMultiplier = 1;
    int backgroundOrderInLayer = 0;
    SkyResolution myRes = SkyResolution::Res128;
    int resValue = 0;
    std::vector<DistinctTimeShade> backgroundShades;
    bool spawnStars = false;
    Stars myStars;
    vv::Ref<vv::Camera> myCamera;
    std::shared_ptr<vv::Texture2D> texture;
    vv::Ref<vv::SpriteRenderer> myRenderer;
    float backgroundWidth = 0;
    float backgroundHeight = 0;

    // The stars' alpha for the clock as it stands, 0..1.
    float starsAlpha() const;
    // The clock to the precision it runs at, seconds of the day.
    double clockSeconds() const { return m_seconds; }

    void start() override;
    void update() override;

private:
    void buildSky();
    // Follows the camera's view; true when the size changed.
    bool resize();
    void paint();
    void refreshStars();
    void spawnStarField();
    void destroyStarField();
    // One log line for each kind of scene value that is missing.
    void warnOnce(unsigned kind, const char* text);

    // The clock to the precision of a double: a float cannot step by 1/60 s at 86400.
    double m_seconds = 0;
    double m_paintedSeconds = -1;
    float m_viewSize = 0;
    float m_viewAspect = 0;
    unsigned m_warned = 0;
};

} // namespace velvane::scenery
