#include "platform/render/particles/ParticleForceField.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace vv {

namespace {

std::vector<ParticleForceField*>& registry() {
    static std::vector<ParticleForceField*> fields;
    return fields;
}

} // namespace

Vector3 ParticleForceField::accelerationAt(Vector3 worldPoint) const {
    const Vector3 toCentre = transform().position() - worldPoint;
    const float d = toCentre.length();
    if (d < startRange || d > endRange) return {};
    return direction + toCentre.normalized() * gravity;
}

const std::vector<ParticleForceField*>& ParticleForceField::enabledFields() { return registry(); }

ParticleForceField::~ParticleForceField() { std::erase(registry(), this); }

void ParticleForceField::onEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void ParticleForceField::onDisable() { std::erase(registry(), this); }

} // namespace vv
