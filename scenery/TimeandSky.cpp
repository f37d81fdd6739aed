/*
 * Runs a simulated clock, paints its sky into a texture one pixel wide and looks after the star
 * field. start attaches the object to the camera, sets the clock, fits the size and builds the
 * sprite. update then fits again, steps or reads the clock, paints and refreshes the stars, in
 * that order, as the later steps use what the earlier ones set. The view size found by resize
 * decides both the sprite's scale and the star field's extent, so a new size drops the field.
 */
#include "scenery/TimeandSky.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/particles/ParticleSystem.h"
#include "scenery/ParralaxObject.h"

namespace velvane::scenery {
namespace {

// One bit for each kind, so that m_warned remembers them independently.
enum Warning : unsigned { kNoCamera = 1, kNoShades = 2, kNoStarsTemplate = 4 };

bool usableView(float size, float aspect) {
    return std::isfinite(size) && size > 0 && std::isfinite(aspect) && aspect > 0;
}

} // namespace

void TimeandSky::warnOnce(unsigned kind, const char* text) {
    if (m_warned & kind) return;
    m_warned |= kind;
    vv::log::warning(text);
}

float TimeandSky::starsAlpha() const {
    // Worked out from the hours and minutes on each call, so edits to the window take effect at
    // once; the second counts stored at spawning are not read here.
    const int start = myStars.starHourStart * 3600 + myStars.starMinuteStart * 60;
    const int end = myStars.starHourFinish * 3600 + myStars.starMinuteFinish * 60;
    return starAlpha(m_seconds, start, end, myStars.starFadeInAndOutInMinutes * 60);
}

void TimeandSky::start() {
    if (!myCamera) myCamera = vv::Camera::main();
    if (!myCamera) {
        warnOnce(kNoCamera, "TimeandSky: no main camera, so there is no sky");
        return;
    }
    gameObject().setParent(&myCamera->gameObject(), false);
    // Set after the parent, since the position is relative to the camera.
    transform().setLocalPosition({0, 0, 10});
    // A starting time outside the day is wrapped and written back: 25.5 hours becomes 5400 s and
    // 1.5 hours.
    m_seconds = wrapDaySeconds(static_cast<double>(currentTime) * 3600);
    currentTimeInSeconds = static_cast<float>(m_seconds);
    currentTime = static_cast<float>(m_seconds / 3600);
    resize();
    if (!texture) buildSky();
}

void TimeandSky::buildSky() {
    if (!spawnBackground) return;
    resValue = skyPixels(myRes);
    if (resValue == 0) {
        vv::log::warning("Unknown Resolution value. Defaulted to 128");
        resValue = kDefaultSkyPixels;
    }
    texture = vv::Texture2D::create(1, resValue);
    texture->name = "Sky";
    // Clamped: a repeating texture would blend its bottom row into the top one.
    texture->wrapMode = vv::TextureWrapMode::Clamp;
    // A renderer already assigned comes first, then one found on the object, then a new one.
    if (!myRenderer) myRenderer = gameObject().getComponent<vv::SpriteRenderer>();
    if (!myRenderer) myRenderer = gameObject().addComponent<vv::SpriteRenderer>();
    if (myRenderer->material) myRenderer->material->mainTexture = texture;
    // The 100 pixels a metre must match the 200 rows per unit of half height that skySize divides
    // by.
    myRenderer->sprite = vv::Sprite::create(texture, {0, 0, 1, static_cast<float>(resValue)}, {0.5f, 0.5f}, 100);
    myRenderer->sortingOrder = backgroundOrderInLayer;
    m_viewSize = 0; // the scale depends on the rows: fit again
    resize();
    paint();
}

bool TimeandSky::resize() {
    if (!myCamera) return false;
    const float size = myCamera->orthographicSize;
    const float aspect = myCamera->aspect();
    if (size == m_viewSize && aspect == m_viewAspect) return false;
    // Tested before the stored view is overwritten, so a later view is compared with the last
    // usable one.
    if (!usableView(size, aspect)) return false;
    m_viewSize = size;
    m_viewAspect = aspect;
    const SkySize fit = skySize(size, aspect, resValue > 0 ? resValue : kDefaultSkyPixels, camSizeMultiplier);
    const vv::Vector3 before = transform().localScale();
    transform().setLocalScale({fit.scale.x, fit.scale.y, 1});
    backgroundWidth = fit.backgroundWidth;
    backgroundHeight = fit.backgroundHeight;
    // Children keep their place in the world: divided by the change of scale, not the scale.
    for (vv::GameObject* child : gameObject().children()) {
        // For example, when the scale goes from 2 to 4, a child at local 3 moves to 1.5 and stays
        // 6 m out.
        vv::Vector3 p = child->transform().localPosition();
        if (fit.scale.x != 0) p.x *= before.x / fit.scale.x;
        if (fit.scale.y != 0) p.y *= before.y / fit.scale.y;
        child->transform().setLocalPosition(p);
    }
    return true;
}

void TimeandSky::update() {
    if (!myCamera) return;
    if (resize()) destroyStarField(); // a star field of the old size: spawned again below
    // While paused, currentTime is the input and may be edited; while running it is an output
    // written from m_seconds.
    if (pauseTime) {
        m_seconds = wrapDaySeconds(static_cast<double>(currentTime) * 3600);
        currentTimeInSeconds = static_cast<float>(m_seconds);
        // A paused sky is repainted when its clock value differs from the one last painted.
        if (m_seconds != m_paintedSeconds) paint();
    } else {
        m_seconds = stepClock(m_seconds, timeRate, engine().time().deltaTime);
        currentTimeInSeconds = static_cast<float>(m_seconds);
        currentTime = static_cast<float>(m_seconds / 3600);
        paint();
    }
    refreshStars();
}

void TimeandSky::paint() {
    if (!texture) {
        // buildSky calls paint again once the texture exists, so the recursion ends after one
        // level.
        if (spawnBackground) buildSky();
        return;
    }
    if (!spawnBackground) {
        texture.reset();
        if (myRenderer) myRenderer->sprite.reset();
        return;
    }
    m_paintedSeconds = m_seconds;
    // skyColumn indexes into the shades, so an empty list has to be caught here.
    if (backgroundShades.empty()) {
        warnOnce(kNoShades, "TimeandSky: no backgroundShades, so the sky stays clear");
        texture->fill(vv::Color32{0, 0, 0, 0});
    } else {
        texture->setPixels32(skyColumn(backgroundShades, m_seconds, timeRate, resValue));
    }
    texture->apply();
}

void TimeandSky::refreshStars() {
    if (!spawnStars) {
        destroyStarField();
        return;
    }
    // Without a template this tries again each frame, and warnOnce keeps that to one log line.
    if (!myStars.spawnedStars) spawnStarField();
    if (myStars.myMaterial) myStars.myMaterial->color = vv::lerp(vv::Color::clear(), vv::Color::white(), starsAlpha());
}

void TimeandSky::spawnStarField() {
    if (!myStars.starsTemplate) {
        warnOnce(kNoStarsTemplate, "TimeandSky: spawnStars is on without a starsTemplate, so there are no stars");
        return;
    }
    // No parent is passed: under this object the field would ride with the camera at its full
    // speed, and the parallax would be lost.
    vv::GameObject& field = engine().instantiate(*myStars.starsTemplate, transform().position(), transform().rotation());
    myStars.spawnedStars = field;
    if (auto* particles = field.getComponent<vv::ParticleSystem>()) {
        // What it emitted before its size was set goes; the scroller plays it afresh.
        particles->stop(vv::ParticleStopBehavior::StopEmittingAndClear);
        // The field's own material: its colour follows this clock alone.
        const auto* shared = static_cast<const vv::Material*>(particles->material.get());
        myStars.myMaterial = shared ? shared->clone() : vv::Material::create(vv::Color::white(), vv::MaterialShader::Unlit);
        myStars.myMaterial->transparent = true;
        particles->material = myStars.myMaterial;
        particles->sortingOrder = myStars.starsOrderInLayer;
        // backgroundWidth is half the covered width, so 2.5 times it is a quarter more than the
        // whole: 8 gives a box of 20 m over a sky of 16 m. The copies are spaced by the same 20 m,
        // so their boxes meet without a gap.
        particles->shape.scale = {backgroundWidth * 2.5f, backgroundHeight * 2.5f, 1};
    }
    myStars.startTimeInSeconds = myStars.starHourStart * 3600 + myStars.starMinuteStart * 60;
    myStars.endTimeInSeconds = myStars.starHourFinish * 3600 + myStars.starMinuteFinish * 60;
    myStars.fadeTimeInSeconds = myStars.starFadeInAndOutInMinutes * 60;
    // The component's start reads these fields to make its copies, so they must be set before it
    // runs.
    auto& parallax = field.addComponent<ParralaxObject>();
    parallax.parallaxAmount = myStars.parallaxScale;
    parallax.loop = true;
    parallax.playParticleSystem = true;
    parallax.totalXSize = backgroundWidth * 2.5f;
    parallax.myCamera = myCamera;
}

void TimeandSky::destroyStarField() {
    vv::GameObject* field = myStars.spawnedStars.get();
    if (!field) return;
    // The copies stand in the field's holder beside it: they go with it.
    const auto* parallax = field->getComponent<ParralaxObject>();
    // Until the component's start has run there is no holder, and the field itself is destroyed.
    vv::GameObject* holder = parallax ? parallax->backgroundParent.get() : nullptr;
    engine().destroy(holder ? *holder : *field);
    // Cleared at once, so that refreshStars later in the same update finds no field and spawns one
    // of the new size.
    myStars.spawnedStars.reset();
    myStars.myMaterial.reset();
}

} // namespace velvane::scenery
