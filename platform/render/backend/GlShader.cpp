/*
 * Turns a pair of GLSL sources into a linked program and feeds its uniforms by name. A build
 * replaces the held program only after both stages have compiled and linked, so a failed one
 * leaves the earlier program in place. Every setter goes through the location cache, which
 * describes the held program, while glUniform writes to whichever program is bound; use()
 * therefore has to come before any set().
 */
#include "platform/render/backend/GlShader.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace vv::backend {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. At least one zeroed char is kept, so an
    // object without a log yields an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // infoLog needs the shader object, so the message is taken before the delete.
        error = (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::~GlShader() {
    if (m_program.live()) glDeleteProgram(m_program.id);
}

bool GlShader::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) {
        error = std::string(name) + " " + error;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes when the program does, so
    // neither the link below nor its failure path has to free the stages.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (m_program.live()) glDeleteProgram(m_program.id);
    m_program = nameInThisContext(program);
    // Locations belong to one linked program; the new one may number the same names differently.
    m_locations.clear();
    return true;
}

void GlShader::use() const { glUseProgram(m_program.id); }

int GlShader::location(const char* uniform) {
    auto it = m_locations.find(uniform);
    if (it != m_locations.end()) return it->second;
    const int loc = glGetUniformLocation(m_program.id, uniform);
    // A missing uniform is stored as -1 too, so it is looked up only once.
    m_locations.emplace(uniform, loc);
    return loc;
}

void GlShader::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void GlShader::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void GlShader::set(const char* uniform, float x, float y) { glUniform2f(location(uniform), x, y); }
void GlShader::set(const char* uniform, const Vector3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
void GlShader::set(const char* uniform, const Vector4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
void GlShader::set(const char* uniform, const Color& c) { glUniform4f(location(uniform), c.r, c.g, c.b, c.a); }
void GlShader::set(const char* uniform, const Matrix4x4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, m.m); }
void GlShader::setMatrix3(const char* uniform, const float* values) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, values);
}

// count is in array elements, not floats: count 4 with 3 components reads 12 floats. Component
// counts other than 1, 3 and 4 set nothing.
void GlShader::setArray(const char* uniform, const float* values, int count, int components) {
    const int loc = location(uniform);
    switch (components) {
    case 1: glUniform1fv(loc, count, values); break;
    case 3: glUniform3fv(loc, count, values); break;
    case 4: glUniform4fv(loc, count, values); break;
    default: break;
    }
}

} // namespace vv::backend
