#pragma once
// Sends one picture as a multipart form: a file part named by SetFieldName, its file name
// SetFileName + "." + the type's extension, content type "image/<extension>". It lives on a
// scene object "ImageUploader" of its own from Initialize until its request has ended, then the
// object goes. Setters chain:
//   ImageUploader::Initialize(engine).SetUrl(u).SetTexture(t).SetFieldName("myimage")
//       .SetFileName("CustomLevel42").SetType(ImageType::JPG).OnError(f).OnComplete(g).Upload();
// Each callback gets the request's error text or the reply's text. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace vv {
class Engine;
class Texture2D;
class WebRequest;
} // namespace vv

namespace velvane::sharing {

enum class ImageType { PNG = 0, JPG = 1 };

class ImageUploader : public vv::Behaviour<ImageUploader> {
public:
    using Callback = std::function<void(const std::string&)>;

    std::shared_ptr<vv::Texture2D> imageTexture;
    std::string fieldName;
    std::string fileName = "defaultImageName";
    ImageType imageType = ImageType::PNG;
    std::optional<std::string> url;
    Callback OnErrorAction, OnCompleteAction;

    static ImageUploader& Initialize(vv::Engine& engine);

    ImageUploader& SetUrl(std::string value);
    ImageUploader& SetTexture(std::shared_ptr<vv::Texture2D> value);
    ImageUploader& SetFileName(std::string value);
    ImageUploader& SetFieldName(std::string value);
    ImageUploader& SetType(ImageType value);
    ImageUploader& OnError(Callback value);
    ImageUploader& OnComplete(Callback value);
    void Upload();

private:
    vv::Routine upload();

    vv::RoutineHandle m_running;
};

} // namespace velvane::sharing
