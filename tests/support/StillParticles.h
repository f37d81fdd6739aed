#pragma once
// A stopped, empty particle system with no emission of its own whose particles start still
// from a point, in world space: tests switch on what they check.
#include "platform/core/GameObject.h"
#include "platform/render/particles/ParticleSystem.h"

namespace vv::testing {

inline ParticleSystem& addStillParticles(GameObject& object) {
    auto& ps = object.addComponent<ParticleSystem>();
    ps.stop(ParticleStopBehavior::StopEmittingAndClear);
    ps.emission.rateOverTime = 0;
    ps.main.startLifetime = 10;
    ps.main.startSpeed = 0;
    ps.main.simulationSpace = ParticleSpace::World;
    ps.shape.type = ParticleShapeType::Point;
    return ps;
}

} // namespace vv::testing
