/*
 * Dresses the rider and the cart by copying skin materials into the materials their renderers
 * already use. At start the stored skins are clamped and put on, and outside the first scene they
 * also yield the style multiplier handed to the SessionManager on the same object. The setters can
 * be called later to show other skins; they touch neither the stored values nor the multiplier.
 */
#include "economy/SkinManager.h"

#include <algorithm>

#include "common/GameLog.h"
#include "common/Profile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "ride/SessionManager.h"

namespace velvane::economy {
namespace {

using common::concat;

// With 3 materials a stored 5 is worn as 2. An empty list gives 0, which dressAt then ignores. The
// stored value is not corrected.
int worn(const char* key, int stored, size_t count) {
    const int last = std::max(static_cast<int>(count) - 1, 0);
    const int shown = std::clamp(stored, 0, last);
    if (shown != stored) common::gameWarning(concat("skins: stored ", key, " ", stored, " is outside 0-", last,
                                                    ": worn as ", shown));
    return shown;
}

// An index outside the list leaves the object as it is. The shop needs this, because it clamps to
// its price lists, which may be longer than the material lists.
void dressAt(vv::GameObject* object, const std::vector<std::shared_ptr<vv::Material>>& skins, int index) {
    if (index >= 0 && static_cast<size_t>(index) < skins.size()) dress(object, skins[static_cast<size_t>(index)]);
}

} // namespace

// Overwrites the contents of the shared material instead of swapping the pointer, so every
// renderer that uses this material changes with it. Two previews can show different skins only if
// their objects have separate materials. The skin itself is only read.
void dress(vv::GameObject* object, const std::shared_ptr<vv::Material>& skin) {
    if (!object || !skin) return;
    vv::MeshRenderer* renderer = object->getComponent<vv::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    vv::Material& shared = *renderer->sharedMaterial();
    if (&shared != skin.get()) shared = *skin;
}

void SkinManager::start() {
    currentShirtSkin = worn("ShirtSkinID", common::Profile::shirtSkinId(), t_shirt_materials.size());
    currentDravoSkin = worn("DravoSkinID", common::Profile::dravoSkinId(), DravoMainMaterials.size());
    setShirtMaterial(currentShirtSkin);
    setDravoMaterial(currentDravoSkin);
    // The scene with build index 0 is only dressed; a multiplier is worked out in the others.
    if (gameObject().scene().buildIndex() == 0) return;
    ride::SessionManager* session = gameObject().getComponent<ride::SessionManager>();
    if (!session) {
        common::gameWarning("SkinManager: no SessionManager on its object; no style multiplier");
        return;
    }
    float multiplier = 0;
    // Shirt 2 of 3 and cart 1 of 4 give 2/3 + 1/4, about 0.92. Since the index stops at the count
    // less one, each share stays below 1. Shop::showNextSkins uses the same fractions and has to
    // change along with these.
    if (!t_shirt_materials.empty())
        multiplier += static_cast<float>(currentShirtSkin) / static_cast<float>(t_shirt_materials.size());
    if (!DravoMainMaterials.empty())
        multiplier += static_cast<float>(currentDravoSkin) / static_cast<float>(DravoMainMaterials.size());
    session->StyleMultiplier = multiplier;
    common::gameLog(concat("Coolness = ", multiplier));
}

void SkinManager::setShirtMaterial(int indx) { dressAt(t_shirt.get(), t_shirt_materials, indx); }

// One index dresses both parts of the cart, so the two lists have to be in the same order. If the
// secondary list is shorter, that part keeps its look.
void SkinManager::setDravoMaterial(int indx) {
    dressAt(DravoMainMaterialObj.get(), DravoMainMaterials, indx);
    dressAt(DravoSecondaryMaterialObj.get(), DravoSecondaryMaterials, indx);
}

} // namespace velvane::economy
