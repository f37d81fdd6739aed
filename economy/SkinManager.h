#pragma once
// Dresses the rider and the cart in the bought skins before the first frame: the shirt object
// takes t_shirt_materials["ShirtSkinID"], the cart's main and secondary parts the entries
// "DravoSkinID" of their arrays. Dressing gives the object's shared material the skin's look,
// so every part painted with it (the shirt and its sleeves; deck and seat back; rails and nose)
// changes together. Outside the scene of build index 0 it also sets the style multiplier of
// the SessionManager on its own object to shirt / shirts + cart / carts and logs
// "Coolness = " with it. A stored skin below 0 or past its materials is worn clamped, with one
// log line; the store keeps it.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace vv {
class Material;
}

namespace velvane::economy {

// Gives the shared material of the object's renderer the look of skin.
void dress(vv::GameObject* object, const std::shared_ptr<vv::Material>& skin);

class SkinManager : public vv::Behaviour<SkinManager> {
public:
    int currentShirtSkin = 0;
    int currentDravoSkin = 0;
    vv::Ref<vv::GameObject> t_shirt;
    std::vector<std::shared_ptr<vv::Material>> t_shirt_materials;
    vv::Ref<vv::GameObject> DravoMainMaterialObj;
    std::vector<std::shared_ptr<vv::Material>> DravoMainMaterials;
    vv::Ref<vv::GameObject> DravoSecondaryMaterialObj;
    std::vector<std::shared_ptr<vv::Material>> DravoSecondaryMaterials;

    void start() override;

    void setShirtMaterial(int indx);
    void setDravoMaterial(int indx);
};

} // namespace velvane::economy
