#pragma once
// Day or night for a 3D scene, chosen once from the local clock before the first frame: from
// 06:00 to 17:59 the day skybox with the clouds shown and the stars hidden, otherwise the
// night skybox with the stars shown. A missing skybox leaves the scene's sky as it is.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vv {
class GameObject;
class SkyboxMaterial;
} // namespace vv

namespace velvane::scenery {

// Whether the local hour (0..23) is day.
bool isDayHour(int hour);

class TimeSkybox : public vv::Behaviour<TimeSkybox> {
public:
    std::shared_ptr<vv::SkyboxMaterial> SkyboxDay;
    std::shared_ptr<vv::SkyboxMaterial> SkyboxNight;
    std::vector<vv::Ref<vv::GameObject>> clouds;
    std::vector<vv::Ref<vv::GameObject>> stars;

    void start() override;
};

} // namespace velvane::scenery
