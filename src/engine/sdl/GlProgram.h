#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace engine {

// A linked vertex + fragment shader pair. Sources are written for GLSL ES
// 3.00 without a version line; the program adds the right one for the
// context (ES 3.0, or desktop GL 3.3 core).
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's message in `error`.
    bool Build(bool es, const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace engine
