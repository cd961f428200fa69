/*
 * Draws textured quads with plain GLES2 calls and builds from them frames of a chosen overdraw. A
 * frame starts with `beginFrame`, which binds the program, buffers and vertex layout; each `draw`
 * then refills the vertex buffer and relies on that state, so other GL code must not change it in
 * between. The index buffer is filled once, as its pattern suits any quads. `FillFloor` turns an
 * overdraw figure into one opaque draw and at most one blended draw. Construction, drawing and
 * destruction all need a current GL context.
 */
#include "bench/RawSprites.h"

#include <algorithm>

namespace bench {

namespace {

// `u_projection` holds the scale in xy and the offset in zw: in a 640-wide area, x = 320 becomes
// 320 * 2 / 640 - 1 = 0, the middle.
const char* kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

// `u_texture` is never set, so it keeps GL's initial value 0, the unit `beginFrame` makes active.
const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The most quads one `draw` may take, as the index buffer ends there; the highest index, 4095,
// fits a GLushort.
constexpr int kMaxQuads = 1024;

}  // namespace

RawSprites::RawSprites() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertex);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    // Locations take effect at linking, so they are bound first; 0 and 1 must match the pointers
    // set in `beginFrame`.
    glBindAttribLocation(program_, 0, "a_position");
    glBindAttribLocation(program_, 1, "a_texCoord");
    glLinkProgram(program_);
    // Attached shaders are only marked here and go when the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    projection_ = glGetUniformLocation(program_, "u_projection");

    std::vector<GLushort> indices;
    for (int i = 0; i < kMaxQuads; ++i) {
        auto base = static_cast<GLushort>(i * 4);
        // Corners run lower-left, lower-right, upper-left, upper-right; quad 1 gets 4, 5, 6, 6, 5,
        // 7.
        for (int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLushort>(base + corner));
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
}

RawSprites::~RawSprites() {
    glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteProgram(program_);
}

GLuint RawSprites::addTexture(const std::vector<uint8_t>& rgba, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // GLES2 samples sizes that are not powers of two, such as 720 x 1496, only with clamped edges
    // and no mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures_.push_back(texture);
    return texture;
}

void RawSprites::beginFrame(int pixelsWide, int pixelsHigh, float designWidth, float designHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixelsWide, pixelsHigh);
    // A scissor left on would also cut the clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glUniform4f(projection_, 2 / designWidth, 2 / designHeight, -1, -1);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    // Each vertex is four floats, position then texture coordinate, hence stride 16 and offset 8.
    // The pointers refer to the buffer bound now, so `vertexBuffer_` must be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    // Colours are already multiplied by alpha, so the source factor is ONE.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
}

void RawSprites::draw(GLuint texture, const std::vector<RawRect>& quads, bool blend) {
    vertices_.clear();
    for (const RawRect& q : quads) {
        float left = q.x, right = q.x + q.width, bottom = q.y, top = q.y + q.height;
        // Texture rows run from the picture's top.
        vertices_.insert(vertices_.end(), {left, bottom, 0, 1, right, bottom, 1, 1, left, top, 0, 0,
                                           right, top, 1, 0});
    }
    if (blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_SHORT,
                   nullptr);
}

FillFloor::FillFloor() {
    // Every screen covers the window with a picture of this size first; the
    // layers above it sample the smallest texture, the cheapest blending there is.
    constexpr int kScreenWide = 720, kScreenHigh = 1496;
    opaque_ = raw_.addTexture(std::vector<uint8_t>(kScreenWide * kScreenHigh * 4, 255), kScreenWide,
                              kScreenHigh);
    // Every byte 128 means white at about half opacity, premultiplied.
    translucent_ = raw_.addTexture(std::vector<uint8_t>(64 * 64 * 4, 128), 64, 64);
}

// Window pixels serve as design units, so a quad of `w` x `h` covers the window exactly.
void FillFloor::frame(int pixelsWide, int pixelsHigh, double overdraw) {
    auto w = static_cast<float>(pixelsWide), h = static_cast<float>(pixelsHigh);
    raw_.beginFrame(pixelsWide, pixelsHigh, w, h);
    raw_.draw(opaque_, {{0, 0, w, h * static_cast<float>(std::min(overdraw, 1.0))}}, false);
    layers_.clear();
    // An overdraw of 2.5 leaves 1.5 after the opaque quad: one full layer, then one of half
    // height.
    for (double left = overdraw - 1; left > 0; left -= 1)
        layers_.push_back({0, 0, w, h * static_cast<float>(std::min(left, 1.0))});
    if (!layers_.empty())
        raw_.draw(translucent_, layers_, true);
    glFinish();
    // The opaque draw turns blending off, and with no layers nothing else would turn it on again.
    glEnable(GL_BLEND);
}

}  // namespace bench
