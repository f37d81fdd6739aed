#pragma once
// How a surface looks: a value object shared by pointer between renderers, so changing a
// shared material changes every object that uses it (MeshRenderer::material() gives an
// object its own copy). Lit materials take the scene's lights, ambient light and shadows;
// unlit ones show colour × texture × vertex colour as is. Emission is added after lighting.
// Transparent materials blend by alpha (or add), are drawn after opaque ones, far to near
// within a sorting order, and do not hide what is behind them (the builder's ghosts).
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace vv {

class Texture;

enum class MaterialShader { Lit, Unlit };
enum class BlendMode { Alpha, Additive };

class Material {
public:
    static std::shared_ptr<Material> create(Color color = Color::white(), MaterialShader shader = MaterialShader::Lit);
    // A copy that can change on its own.
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    // The white lit material new primitives get, and the magenta one that stands in for a
    // missing material. Shared: changing them changes every object that uses them.
    static const std::shared_ptr<Material>& defaultLit();
    static const std::shared_ptr<Material>& missingStandIn();

    std::string name;
    MaterialShader shader = MaterialShader::Lit;
    Color color = Color::white();
    // Multiplies color; none samples as white.
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureScale = Vector2::one();
    Vector2 mainTextureOffset;
    Color emissionColor = Color::black();
    bool transparent = false;
    BlendMode blend = BlendMode::Alpha;
    // Draws the back faces too (thin generated surfaces).
    bool doubleSided = false;
};

} // namespace vv
