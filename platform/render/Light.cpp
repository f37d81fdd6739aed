#include "platform/render/Light.h"

#include <algorithm>

namespace vv {
namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

const std::vector<Light*>& Light::allLights() { return lights(); }

void Light::onEnable() {
    auto& list = lights();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::onDisable() { std::erase(lights(), this); }

Light::~Light() { std::erase(lights(), this); }

} // namespace vv
