#pragma once
// Tonight's moon as a picture: its disc in the phase of vv::clock::now()'s date, pixels ×
// pixels, clear around the disc, for a sprite of the 2D sky or the face of the ride's moon.
#include <memory>

namespace vv {
class Texture;
}

namespace velvane::content::scenery {

std::shared_ptr<vv::Texture> moonPicture(int pixels);

} // namespace velvane::content::scenery
