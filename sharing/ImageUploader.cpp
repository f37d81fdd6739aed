/*
 * Collects its settings through chained setters, then encodes and posts the picture in one
 * routine. Setters may come in any order, as long as Upload comes last. The routine destroys the
 * component's own object when it ends, after success and failure alike, so a reference kept from
 * Initialize must not be used once a callback has run.
 */
#include "sharing/ImageUploader.h"

#include "common/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/net/Forms.h"
#include "platform/net/WebRequest.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"

namespace velvane::sharing {

// Every call makes a new object, so two uploads share neither settings nor callbacks.
ImageUploader& ImageUploader::Initialize(vv::Engine& engine) {
    return engine.createObject("ImageUploader").addComponent<ImageUploader>();
}

ImageUploader& ImageUploader::SetUrl(std::string value) {
    url = std::move(value);
    return *this;
}
ImageUploader& ImageUploader::SetTexture(std::shared_ptr<vv::Texture2D> value) {
    imageTexture = std::move(value);
    return *this;
}
ImageUploader& ImageUploader::SetFileName(std::string value) {
    fileName = std::move(value);
    return *this;
}
ImageUploader& ImageUploader::SetFieldName(std::string value) {
    fieldName = std::move(value);
    return *this;
}
ImageUploader& ImageUploader::SetType(ImageType value) {
    imageType = value;
    return *this;
}
ImageUploader& ImageUploader::OnError(Callback value) {
    OnErrorAction = std::move(value);
    return *this;
}
ImageUploader& ImageUploader::OnComplete(Callback value) {
    OnCompleteAction = std::move(value);
    return *this;
}

// Without a URL no routine starts and the object stays, so SetUrl and another Upload can still
// follow.
void ImageUploader::Upload() {
    if (!url) {
        common::gameError("Url is not assigned, use SetUrl( url ) to set it. ");
        return;
    }
    // Ends an upload still under way, or two routines would both report and both destroy the
    // object.
    m_running.stop();
    m_running = startRoutine(upload());
}

vv::Routine ImageUploader::upload() {
    // The picture as it is now: later changes to the texture do not reach the upload.
    const std::shared_ptr<vv::Texture2D> copy = imageTexture ? std::make_shared<vv::Texture2D>(*imageTexture) : nullptr;
    const bool jpg = imageType == ImageType::JPG;
    // A missing texture and a failed encoding both leave this empty, so one branch below reports
    // either.
    const std::vector<std::uint8_t> bytes =
        !copy ? std::vector<std::uint8_t>{} : jpg ? vv::ImageCodec::encodeJpeg(*copy, 75) : vv::ImageCodec::encodePng(*copy);
    const std::string extension = jpg ? "jpg" : "png";
    std::shared_ptr<vv::WebRequest> request;
    if (bytes.empty()) {
        if (OnErrorAction) OnErrorAction("the picture could not be encoded");
    } else {
        request = vv::WebRequest::postMultipart(
            *url, {}, {{fieldName, fileName + "." + extension, "image/" + extension, std::string(bytes.begin(), bytes.end())}});
        co_await vv::until([r = request.get()] { return r->isDone(); });
        if (!request->succeeded()) {
            if (OnErrorAction) OnErrorAction(request->errorText());
        } else if (OnCompleteAction) {
            OnCompleteAction(request->text());
        }
    }
    request.reset();
    // Has to come last, as it removes the object this routine runs on.
    engine().destroy(gameObject());
}

} // namespace velvane::sharing
