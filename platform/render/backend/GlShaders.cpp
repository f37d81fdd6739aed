/*
 * GLSL text for four vertex and fragment pairs: meshes, shadow depth, sky and batched quads or
 * lines. Vertex inputs are tied to fixed locations, but uniforms are found by name, and GlShader
 * ignores a name the program lacks, so renaming one here without its setter fails silently. The
 * shadow pair lays down depth, and the mesh pair compares against a depth map of that kind when it
 * lights a surface.
 */
#include "platform/render/backend/GlShaders.h"

namespace vv::backend::shaders {

// The world position is passed on because lights and shadows are worked out per fragment. The
// normal is left unnormalised, since interpolation would change its length anyway and the fragment
// stage normalises it. uTexST scales by xy and then offsets by zw: uv (0.5, 1) with (2, 2, 0.25,
// 0) becomes (1.25, 2).
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Unlit surfaces skip straight to albedo plus emission. Lit ones blend ambient by the normal's
// height and add up to four lights, a limit shared with the array sizes and kMaxLights. Point
// lights fall to zero at their range: at 5 of 10 metres r is 0.5, giving 0.75 squared, about 0.56.
// Back faces flip the normal so both sides are lit. Points outside the shadow map count as lit,
// and shadows fade over the last tenth of their distance: with 50 metres, from 45 on and half gone
// at 47.5.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform int uLit;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightVector[4]; // w 0: direction the light travels; w 1: position
uniform vec3 uLightColor[4];
uniform float uLightRange[4];
uniform int uShadowMode;      // 0 none, 1 hard, 2 soft (light 0 only)
uniform int uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform float uShadowNormalOffset;
uniform float uShadowTexel;
uniform float uShadowDistance;
uniform vec3 uCameraPosition;

vec3 ambient(vec3 n) {
    float up = n.y;
    return up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
}

float shadowLight(vec3 n) {
    vec4 s = uShadowMatrix * vec4(vWorld + n * uShadowNormalOffset, 1.0);
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float reference = p.z - uShadowBias;
    float lit = 0.0;
    if (uShadowMode == 1) {
        lit = texture(uShadowMap, vec3(p.xy, reference));
    } else {
        // Four filtered taps a texel off the centre cover a 4x4 texel neighbourhood.
        lit += texture(uShadowMap, vec3(p.xy + vec2(-1.0, -1.0) * uShadowTexel, reference));
        lit += texture(uShadowMap, vec3(p.xy + vec2(1.0, -1.0) * uShadowTexel, reference));
        lit += texture(uShadowMap, vec3(p.xy + vec2(-1.0, 1.0) * uShadowTexel, reference));
        lit += texture(uShadowMap, vec3(p.xy + vec2(1.0, 1.0) * uShadowTexel, reference));
        lit *= 0.25;
    }
    float d = distance(vWorld, uCameraPosition);
    float fade = clamp((d - 0.9 * uShadowDistance) / (0.1 * uShadowDistance), 0.0, 1.0);
    return mix(1.0, lit, uShadowStrength * (1.0 - fade));
}

void main() {
    vec4 albedo = uColor * texture(uMainTex, vUv) * vColor;
    vec3 rgb = albedo.rgb;
    if (uLit == 1) {
        vec3 n = length(vNormal) > 1e-6 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
        if (!gl_FrontFacing) n = -n;
        vec3 light = ambient(n);
        for (int i = 0; i < 4; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight;
            float attenuation = 1.0;
            if (uLightVector[i].w == 0.0) {
                toLight = -uLightVector[i].xyz;
            } else {
                vec3 d = uLightVector[i].xyz - vWorld;
                float dist = length(d);
                toLight = d / max(dist, 1e-4);
                float r = dist / max(uLightRange[i], 1e-4);
                attenuation = clamp(1.0 - r * r, 0.0, 1.0);
                attenuation *= attenuation;
            }
            float facing = max(dot(n, toLight), 0.0);
            if (i == 0 && uShadowMode > 0 && uReceiveShadows == 1 && facing > 0.0) attenuation *= shadowLight(n);
            light += uLightColor[i] * facing * attenuation;
        }
        rgb = albedo.rgb * light;
    }
    fragColor = vec4(rgb + uEmission, albedo.a);
}
)";

// Reads the position alone, so the other attributes of a mesh's vertex array are ignored.
// GlShadowMap::render sets uLightViewProj once per map and uModel once per caster.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// Empty on purpose: the shadow framebuffer has no colour attachment, and depth is written without
// any fragment output.
const char* const kShadowFragment = R"(#version 330 core
void main() {
}
)";

// Needs a draw of three vertices and no attributes: the ids give (-1,-1), (3,-1) and (-1,3), one
// triangle that covers the whole -1 to 1 square. With z equal to w the depth is exactly 1, so the
// depth test must accept equality, or the sky would fail against a buffer cleared to 1.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    // On the far plane: drawn after opaque geometry, it fills only what they left.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojecting a near and a far point and subtracting gives the view ray for perspective and
// orthographic cameras alike. The ray's height picks the gradient: at y 0.25 an exponent of 0.5 is
// halfway to the top colour, while 2 is only a sixteenth of the way. Stars come from hashing the
// direction's cell, so they stay fixed in the sky as the camera turns; a density of 0.01 lights
// about one cell in a hundred. Adding 1024 keeps cell coordinates, -180 to 180, positive before
// they become unsigned.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uTopExponent;
uniform float uBottomExponent;
uniform vec3 uSunDirection; // towards the sun
uniform float uSunCos;      // cos of the disc's angular radius; > 1 draws none
uniform vec3 uSunColor;
uniform float uStarIntensity;
uniform float uStarDensity;

uint hash(uvec3 v) {
    uint h = v.x * 0x8da6b343u ^ v.y * 0xd8163841u ^ v.z * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

void main() {
    vec4 nearPoint = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), uTopExponent))
                      : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), uBottomExponent));
    if (uSunCos <= 1.0) {
        float d = dot(dir, uSunDirection);
        float disc = smoothstep(uSunCos - 0.0004, uSunCos + 0.0004, d);
        float glow = pow(max(d, 0.0), 64.0) * 0.35;
        c = mix(c, uSunColor, clamp(disc + glow, 0.0, 1.0));
    }
    if (uStarIntensity > 0.0 && y > 0.0) {
        const float cells = 180.0;
        vec3 cell = floor(dir * cells);
        uint h = hash(uvec3(ivec3(cell) + 1024));
        float pick = float(h & 0xffffu) / 65535.0;
        if (pick < uStarDensity) {
            vec3 jitter = vec3(float((h >> 16) & 0xffu), float((h >> 24) & 0xffu), float(h & 0xffu)) / 255.0;
            vec3 center = normalize((cell + 0.25 + 0.5 * jitter) / cells);
            float d = length(dir - center) * cells;
            float brightness = 0.5 + 0.5 * float((h >> 8) & 0xffu) / 255.0;
            float star = smoothstep(0.22, 0.0, d) * brightness * smoothstep(0.0, 0.15, y);
            c += vec3(star * uStarIntensity);
        }
    }
    fragColor = vec4(c, 1.0);
}
)";

// There is no model matrix: positions must arrive in world space, which lets one batch mix quads
// from different objects. Location 1 is left out because nothing here is lit.
const char* const kBatchVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A white texel leaves the vertex colour as it is, so untextured shapes can use this program with
// a white texture. Alpha is multiplied too; what it does on screen depends on the blend state set
// by the caller.
const char* const kBatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

} // namespace vv::backend::shaders
