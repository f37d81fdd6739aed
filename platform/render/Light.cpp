/*
 * Keeps the list of enabled lights; each leaves it when disabled or destroyed, so no dangling
 * pointer stays listed.
 */
#include "platform/render/Light.h"

#include "platform/render/detail/EnabledRegistry.h"

namespace vv {

const std::vector<Light*>& Light::allLights() { return EnabledRegistry<Light>::all(); }

void Light::onEnable() { EnabledRegistry<Light>::add(*this); }

void Light::onDisable() { EnabledRegistry<Light>::remove(*this); }

Light::~Light() { EnabledRegistry<Light>::remove(*this); }

} // namespace vv
