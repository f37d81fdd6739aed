#pragma once
// Ready-made meshes, in metres, centred on the origin, with normals and UVs, clockwise front
// faces: a 1 m cube, a sphere of 1 m diameter, a cylinder 1 m across and 2 m tall, a 10 m
// plane in XZ facing up, and a 1 m quad in XY facing -Z (towards a camera that looks along +Z).
// Each call builds a new mesh; createPrimitive shares one mesh per kind between its objects.
#include <memory>
#include <string>

namespace vv {

class GameObject;
class Mesh;

enum class PrimitiveType { Cube, Sphere, Cylinder, Plane, Quad };

namespace primitives {

std::shared_ptr<Mesh> cube();
// Segments around and rings from pole to pole (at least 3 and 2).
std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> cylinder(int segments = 24);
// Squares along each side (at least 1).
std::shared_ptr<Mesh> plane(int subdivisions = 10);
std::shared_ptr<Mesh> quad();
std::shared_ptr<Mesh> make(PrimitiveType type);

} // namespace primitives

// A new object in the engine's active scene (under parent when given) with a MeshFilter of the
// shared mesh of that kind and a MeshRenderer with the default lit material.
GameObject& createPrimitive(PrimitiveType type, std::string name = {}, GameObject* parent = nullptr);

} // namespace vv
