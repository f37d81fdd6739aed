#pragma once
// One linked GLSL program with its uniform locations looked up once by name.
#include <string>
#include <unordered_map>

#include "platform/render/backend/GlResources.h"

namespace vv {
struct Matrix4x4;
struct Vector3;
struct Vector4;
struct Color;
} // namespace vv

namespace vv::backend {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false with the compiler's message in error.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool valid() const { return m_program.live(); }
    void use() const;

    // -1 for a uniform the program does not have (setting it is then a no-op).
    int location(const char* uniform);
    void set(const char* uniform, int value);
    void set(const char* uniform, float value);
    void set(const char* uniform, float x, float y);
    void set(const char* uniform, const Vector3& value);
    void set(const char* uniform, const Vector4& value);
    void set(const char* uniform, const Color& value);
    void set(const char* uniform, const Matrix4x4& value);
    // A 3x3 matrix, column-major.
    void setMatrix3(const char* uniform, const float* values);
    void setArray(const char* uniform, const float* values, int count, int components);

private:
    GlName m_program;
    std::unordered_map<std::string, int> m_locations;
};

} // namespace vv::backend
