/*
 * Turns a vertex and a fragment shader source into one linked GL program and owns it until
 * destruction or the next successful Build. Build works on local handles and replaces program_
 * only after linking succeeds, so a failed rebuild leaves the former program in use. The
 * destructor calls GL too, so the context must still be current then.
 */
#include "platform/backend/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

namespace hf::backend {

namespace {
// Returns a shader the caller must delete, or 0 with the driver's message in log.
GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint shader = glCreateShader(stage);
#ifdef __EMSCRIPTEN__
    // The shaders are written for GLSL 3.30 core; WebGL 2 takes the same text as GLSL ES 3.00
    // once the version line says so and the precisions are given.
    std::string es(source);
    // Only text that begins exactly with this line is converted; a blank line or comment ahead of
    // it leaves the version as it was.
    if (constexpr std::string_view desktop = "#version 330 core"; es.starts_with(desktop)) {
        es.replace(0, desktop.size(),
                   "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                   "precision highp sampler2D;\nprecision highp sampler2DShadow;");
    }
    // ES has no noperspective; it only marks screen-space quads whose w is 1 anyway.
    for (std::size_t at; (at = es.find("noperspective ")) != std::string::npos;) {
        es.erase(at, std::string_view("noperspective ").size());
    }
    // Points into es, which therefore has to live until glShaderSource has copied the text.
    source = es.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an absent log reads as an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only flags attached shaders for deletion and frees them with the program, so this serves
    // both link outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[1024] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        error = std::string(name) + " link: " + text;
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations fetched from the old program don't carry over; look them up again after a
    // rebuild.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}

int GlProgram::Uniform(const char* name) const {
    // Gives -1 for a name that is not an active uniform, which glUniform calls silently ignore.
    return glGetUniformLocation(program_, name);
}

}  // namespace hf::backend
