// What else the scaling up of a scaled frame could cost: one textured quad
// over a whole 1080 x 1920 window in hand-written GLES2, blending, stencil and
// depth off, from a frame at a share of the window (percent), in other ways
// than the engine's. Source format (0 RGBA 8888 as the engine's frames, 1 BGRA
// 8888, the window's own order, 2 RGB 888, 3 RGB 565), geometry (0 two
// triangles, 1 one triangle over the window), and where it draws (0 the window,
// 1 a BGRA texture of its size). Reports the fastest of its frames (`best_ms`),
// each waited for: on a loaded machine the least disturbed one.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <vector>

#include "bench/BenchWindow.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Samples the frame's texture and nothing else.
GLuint copyProgram() {
    const char* vertex =
        "attribute vec2 a_position; attribute vec2 a_texCoord; varying vec2 v_texCoord;"
        "void main() { v_texCoord = a_texCoord; gl_Position = vec4(a_position, 0.0, 1.0); }";
    const char* fragment =
        "precision mediump float; uniform sampler2D u_texture; varying vec2 v_texCoord;"
        "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }";
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    return program;
}

GLuint frameTexture(int format, int width, int height) {
    const GLenum formats[] = {GL_RGBA, GL_BGRA_EXT, GL_RGB, GL_RGB};
    const GLenum types[] = {GL_UNSIGNED_BYTE, GL_UNSIGNED_BYTE, GL_UNSIGNED_BYTE,
                            GL_UNSIGNED_SHORT_5_6_5};
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(formats[format]), width, height, 0,
                 formats[format], types[format], pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void BM_ScalingUpVariants(benchmark::State& state) {
    bench::useWindow(kWidth, kHeight);
    const int percent = static_cast<int>(state.range(0));
    const bool oneTriangle = state.range(2) != 0, intoTexture = state.range(3) != 0;
    GLuint source = frameTexture(static_cast<int>(state.range(1)), kWidth * percent / 100,
                                 kHeight * percent / 100);
    GLuint target = 0, framebuffer = 0;
    if (intoTexture) {
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kWidth, kHeight, 0, GL_BGRA_EXT,
                     GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glBindTexture(GL_TEXTURE_2D, source);
    }
    GLuint program = copyProgram();
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    // x, y, u, v: a strip of two triangles, or one triangle whose window part is the whole.
    std::vector<float> corners = oneTriangle
                                     ? std::vector<float>{-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2}
                                     : std::vector<float>{-1, -1, 0, 0, 1, -1, 1, 0,
                                                          -1, 1,  0, 1, 1, 1,  1, 1};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)),
                 corners.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, bench::millisecondsOf([&] {
            glDrawArrays(oneTriangle ? GL_TRIANGLES : GL_TRIANGLE_STRIP, 0, oneTriangle ? 3 : 4);
            glFinish();
        }));
    }
    state.counters["best_ms"] = best;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &source);
    glDeleteBuffers(1, &buffer);
    glDeleteProgram(program);
    glEnable(GL_BLEND);
}

}  // namespace

BENCHMARK(BM_ScalingUpVariants)
    ->ArgNames({"percent", "format", "one_triangle", "into_texture"})
    ->Args({70, 0, 0, 0})
    ->Args({70, 1, 0, 0})
    ->Args({70, 2, 0, 0})
    ->Args({70, 3, 0, 0})
    ->Args({70, 0, 1, 0})
    ->Args({70, 1, 0, 1})
    ->Args({50, 0, 0, 0})
    ->Args({50, 1, 1, 1})
    ->Args({100, 0, 0, 0})
    ->Args({100, 1, 0, 1})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
