/*
 * Builds materials on the heap and makes the two shared ones on first request.
 */
#include "platform/render/Material.h"

namespace vv {

std::shared_ptr<Material> Material::create(Color color, MaterialShader shader) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->shader = shader;
    return material;
}

const std::shared_ptr<Material>& Material::defaultLit() {
    // A function-local static is built once, even when several threads make the first call
    // together, and then lives until the program ends.
    static const std::shared_ptr<Material> material = [] {
        auto m = create(Color::white());
        m->name = "Default-Lit";
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& Material::missingStandIn() {
    static const std::shared_ptr<Material> material = [] {
        auto m = create(Color::magenta(), MaterialShader::Unlit);
        m->name = "Missing";
        return m;
    }();
    return material;
}

} // namespace vv
