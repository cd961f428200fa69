/*
 * Compiles a vertex and a fragment source, links them into a GL program and returns it
 * autoreleased; the source text of the two sprite programs is kept here too. A failure at either
 * stage is logged, the GL objects made so far are deleted and the caller gets null. Attribute
 * slots are fixed before linking, so one vertex layout serves all programs made here. Uniform
 * locations are asked of GL on first use and then kept with the program. A GL context must be
 * current throughout, also when a program is destroyed.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/internal/GL.h"

namespace engine {

namespace {

const char* kVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Places corners by the same formula as the standard shader, so a batch lands on the same pixels
// whichever of the two draws it. It does not read a_color.
const char* kUntintedVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

// Equals the standard shader for opaque white: each channel would be multiplied by 1.0, so a texel
// of 0.5 stays 0.5 and the multiply can go.
const char* kUntintedFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the closing zero, so 1 means an empty log and 0 means none.
    if (length <= 1)
        return "";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // Built from the C string, so the text ends at GL's closing zero and that byte is not part of
    // the result.
    return std::string(text.data());
}

// Returns 0 on failure, which is never the name of a shader, so callers can test the result
// directly. On success the caller owns the shader and must delete it.
GLuint compile(GLenum type, const std::string& source, const std::string& key) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        logWarning("ShaderProgram %s: %s shader does not compile: %s", key.c_str(),
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* ShaderProgram::standardVertexSource() {
    return kVertex;
}

const char* ShaderProgram::standardFragmentSource() {
    return kFragment;
}

const char* ShaderProgram::untintedVertexSource() {
    return kUntintedVertex;
}

const char* ShaderProgram::untintedFragmentSource() {
    return kUntintedFragment;
}

ShaderProgram::~ShaderProgram() {
    if (program_)
        glDeleteProgram(program_);
}

ShaderProgram* ShaderProgram::create(const std::string& vertexSource,
                                     const std::string& fragmentSource, const std::string& key) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, key);
    // The fragment shader is not tried when the vertex one failed, so only a vertex shader can be
    // left over to delete below.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource, key) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they must come before glLinkProgram. Binding a
    // name the shader lacks, as a_color in the untinted one, is no error.
    glBindAttribLocation(program, kAttributePosition, "a_position");
    glBindAttribLocation(program, kAttributeColor, "a_color");
    glBindAttribLocation(program, kAttributeTexCoord, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them when the program that holds them is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        logWarning("ShaderProgram %s: does not link: %s", key.c_str(),
                   infoLog(program, true).c_str());
        glDeleteProgram(program);
        return nullptr;
    }
    auto* result = new ShaderProgram();
    result->program_ = program;
    result->key_ = key;
    // Compares the text, not the pointers, so a caller passing a copy of either source counts as
    // well. A shader differing by even one space does not, and its quads are then not assumed to
    // follow the projection.
    result->placesByProjection_ = vertexSource == kVertex || vertexSource == kUntintedVertex;
    result->autorelease();
    return result;
}

ShaderProgram* ShaderProgram::createWithFragment(const std::string& fragmentSource,
                                                 const std::string& key) {
    return create(kVertex, fragmentSource, key);
}

int ShaderProgram::getUniformLocation(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end())
        return it->second;
    int location = glGetUniformLocation(program_, name.c_str());
    // A location of -1 is kept too, so a name the program lacks is asked of GL only once.
    uniforms_[name] = location;
    return location;
}

}  // namespace engine
