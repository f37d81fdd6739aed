#include "content/scenery/Moon.h"

#include "platform/core/DateTime.h"
#include "platform/render/Texture2D.h"
#include "scenery/MoonPhase.h"

namespace velvane::content::scenery {

std::shared_ptr<vv::Texture> moonPicture(int pixels) {
    auto picture = vv::Texture2D::create(pixels, pixels);
    picture->name = "Moon";
    picture->setPixels32(velvane::scenery::moonPixels(velvane::scenery::moonPhase(vv::clock::now()), pixels));
    // Clamped: a repeating picture would bleed one edge into the other.
    picture->wrapMode = vv::TextureWrapMode::Clamp;
    picture->apply();
    return picture;
}

} // namespace velvane::content::scenery
