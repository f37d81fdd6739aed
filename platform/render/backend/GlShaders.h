#pragma once
// GLSL 330 core sources of the renderer's programs, written to stay within what OpenGL ES 3.0
// offers. Attribute locations: 0 position, 1 normal, 2 uv, 3 colour.
namespace vv::backend::shaders {

// Meshes, lit or unlit, with the shadow map of the main directional light.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth of shadow casters as the light sees them.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The procedural sky on a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Sprites, lines and particles: position, uv and byte colour, texture × colour.
extern const char* const kBatchVertex;
extern const char* const kBatchFragment;

constexpr int kMaxLights = 4;

} // namespace vv::backend::shaders
