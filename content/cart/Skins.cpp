/*
 * Builds the paints for shirts and carts and hands them to a SkinManager. makeSkins creates the
 * materials in lists, and wearSkins pairs each list with the object of a CartLook that it colours.
 * The lists hold shared pointers, so carts dressed from the same Skins value share its materials;
 * a cart that needs its own takes a new value from makeSkins.
 */
#include "content/cart/Skins.h"

#include "content/cart/CartTemplate.h"
#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace velvane::content::cart {
namespace {

using vv::Color;

// The default black glow adds no light, so only the paints given a second colour shine.
std::shared_ptr<vv::Material> paint(Color color, Color glow = Color::black()) {
    auto m = vv::Material::create(color);
    m->emissionColor = glow;
    return m;
}

} // namespace

Skins makeSkins() {
    Skins s;
    // Red, sky blue, lime, violet, black and, at the top, glowing gold.
    s.shirts = {paint(Color::fromBytes(220, 50, 45)),  paint(Color::fromBytes(60, 140, 230)),
                paint(Color::fromBytes(110, 200, 60)), paint(Color::fromBytes(140, 70, 200)),
                paint(Color::fromBytes(30, 30, 36)),   paint(Color::fromBytes(250, 200, 40), Color{0.35f, 0.25f, 0, 1})};
    // Rusty orange on steel grey, then white on navy, teal on white, crimson on black, carbon
    // on red, and gold on white.
    s.dravoMain = {paint(Color::fromBytes(196, 120, 52)), paint(Color::fromBytes(235, 235, 240)),
                   paint(Color::fromBytes(30, 160, 150)), paint(Color::fromBytes(180, 25, 45)),
                   paint(Color::fromBytes(35, 35, 40)),   paint(Color::fromBytes(245, 190, 30), Color{0.3f, 0.2f, 0, 1})};
    // Entry i goes with entry i of dravoMain: index 1 pairs white with navy. Keep both lists in
    // the same order and of the same length.
    s.dravoSecondary = {paint(Color::fromBytes(70, 74, 82)),  paint(Color::fromBytes(30, 45, 110)),
                        paint(Color::fromBytes(240, 240, 240)), paint(Color::fromBytes(25, 25, 28)),
                        paint(Color::fromBytes(215, 40, 40)),  paint(Color::fromBytes(250, 250, 250))};
    return s;
}

economy::SkinManager& wearSkins(vv::GameObject& on, const CartLook& look, const Skins& skins) {
    auto& wearing = on.addComponent<economy::SkinManager>();
    wearing.t_shirt = look.shirt;
    wearing.t_shirt_materials = skins.shirts;
    wearing.DravoMainMaterialObj = look.deck;
    wearing.DravoMainMaterials = skins.dravoMain;
    wearing.DravoSecondaryMaterialObj = look.trim;
    wearing.DravoSecondaryMaterials = skins.dravoSecondary;
    return wearing;
}

} // namespace velvane::content::cart
