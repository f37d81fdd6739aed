#include "platform/render/particles/ParticleForceField.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace vv {

namespace {

std::vector<Ref<ParticleForceField>>& registry() {
    static std::vector<Ref<ParticleForceField>> fields;
    return fields;
}

} // namespace

Vector3 ParticleForceField::accelerationAt(Vector3 worldPoint) const {
    const Vector3 toCentre = transform().position() - worldPoint;
    const float d = toCentre.length();
    if (d < startRange || d > endRange) return {};
    return direction + toCentre.normalized() * gravity;
}

const std::vector<ParticleForceField*>& ParticleForceField::active() {
    static std::vector<ParticleForceField*> live;
    live.clear();
    auto& all = registry();
    std::erase_if(all, [](const Ref<ParticleForceField>& f) { return !f; });
    for (const auto& f : all)
        if (f->isActiveAndEnabled()) live.push_back(f.get());
    return live;
}

void ParticleForceField::onEnable() { registry().emplace_back(this); }

void ParticleForceField::onDisable() {
    std::erase_if(registry(), [this](const Ref<ParticleForceField>& f) { return !f || f.get() == this; });
}

} // namespace vv
