#pragma once
// The preview maker: takes the middle third of the screen (w × ⌊h/3⌋ from row ⌊h/3⌋ up) as
// seen by the preview camera, which is moved to the level's middle module (along the road and
// to its height) for those two frames
// while the builder camera and canvas are hidden. Locally the picture is a JPEG (quality 75)
// in P/previews/<name>.jpg, replaced whole or not at all; shared, it goes to URL (the setting
// pool.preview_upload_url when empty) through an ImageUploader. It takes the slot picture by
// itself when the builder saves a slot. Timed routines on the main thread.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector.h"

namespace vv {
class Texture2D;
}
namespace velvane::builder {
class BuilderManager;
}

namespace velvane::sharing {

class PreviewCustomLevels : public vv::Behaviour<PreviewCustomLevels> {
public:
    vv::Ref<vv::GameObject> cameraPreview;
    vv::Ref<vv::GameObject> cameraMain;
    vv::Ref<vv::GameObject> UI_canvas;
    vv::Ref<builder::BuilderManager> BM;
    std::shared_ptr<vv::Texture2D> preview;
    std::string URL;
    vv::Vector3 camPos;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void MakePreview(const std::string& name, bool shareit);
    void switchView(bool state);

private:
    vv::Routine takePicture(std::string name, bool shareit);

    vv::Subscription m_saved;
};

} // namespace velvane::sharing
