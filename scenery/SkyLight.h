#pragma once
// The light of one sky for a 3D scene, applied whenever its object becomes active (the day
// and night children of a TimeSkybox): the ambient colours and the key light's colour and
// strength. Runs in onEnable.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace vv {
class Light;
}

namespace velvane::scenery {

class SkyLight : public vv::Behaviour<SkyLight> {
public:
    vv::Color ambientSky = vv::Color::gray();
    vv::Color ambientEquator = vv::Color::gray();
    vv::Color ambientGround = vv::Color::gray();
    vv::Ref<vv::Light> keyLight;
    vv::Color keyColor = vv::Color::white();
    float keyIntensity = 1;
    float keyShadowStrength = 1;

    void onEnable() override;
};

} // namespace velvane::scenery
