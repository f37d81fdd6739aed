#pragma once
// The skins the shop sells: six shirts, and six cart paints, each a main paint (deck and seat
// back) and a secondary one (rails and nose). Index 0 is what a new player wears. New
// materials at every call, so dressing one cart never repaints another.
#include <memory>
#include <vector>

namespace vv {
class GameObject;
class Material;
} // namespace vv
namespace velvane::economy {
class SkinManager;
}

namespace velvane::content::cart {

struct Skins {
    std::vector<std::shared_ptr<vv::Material>> shirts;
    std::vector<std::shared_ptr<vv::Material>> dravoMain;
    std::vector<std::shared_ptr<vv::Material>> dravoSecondary;
};

struct CartLook;

Skins makeSkins();
// A SkinManager on `on` that dresses look's shirt, deck and trim in the bought skins.
economy::SkinManager& wearSkins(vv::GameObject& on, const CartLook& look, const Skins& skins);

} // namespace velvane::content::cart
