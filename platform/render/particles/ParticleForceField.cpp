/*
 * Computes a field's pull on a point from its distance to the object's position, and keeps the
 * shared list of enabled fields current through the enable, disable and destruction hooks.
 */
#include "platform/render/particles/ParticleForceField.h"

#include "platform/core/GameObject.h"
#include "platform/render/detail/EnabledRegistry.h"

namespace vv {

Vector3 ParticleForceField::accelerationAt(Vector3 worldPoint) const {
    const Vector3 toCentre = transform().position() - worldPoint;
    const float d = toCentre.length();
    // Both limits are inclusive.
    if (d < startRange || d > endRange) return {};
    // With gravity 2, a point 3 m along +X gets direction plus (-2, 0, 0); distance does not
    // weaken the pull.
    return direction + toCentre.normalized() * gravity;
}

const std::vector<ParticleForceField*>& ParticleForceField::enabledFields() {
    return EnabledRegistry<ParticleForceField>::all();
}

ParticleForceField::~ParticleForceField() { EnabledRegistry<ParticleForceField>::remove(*this); }

void ParticleForceField::onEnable() { EnabledRegistry<ParticleForceField>::add(*this); }

void ParticleForceField::onDisable() { EnabledRegistry<ParticleForceField>::remove(*this); }

} // namespace vv
