/*
 * Builds an off-screen framebuffer around a texture and a stencil renderbuffer, and offers static
 * helpers that act on whichever framebuffer is bound. create() makes an empty object and attach()
 * gives it its GL objects; if that fails, the object is dropped and its destructor frees what was
 * made. Creating or reading an off-screen framebuffer goes through withFramebuffer, which puts the
 * previous binding back, so both can happen in the middle of drawing to another surface.
 */
#include "engine/render/Framebuffer.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Texture.h"
#include "engine/render/internal/GL.h"

#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif

namespace engine {

namespace {

// Runs `work` with `framebuffer` bound, then rebinds whatever was bound before.
template <class Work>
void withFramebuffer(unsigned framebuffer, Work work) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    work();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

}  // namespace

int Framebuffer::maxSide() {
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Texture and stencil share one size, so the smaller limit decides: 8192 for textures and 4096
    // for renderbuffers gives 4096.
    return std::min(maxTexture, maxRenderbuffer);
}

std::unique_ptr<Framebuffer> Framebuffer::create(const Texture& texture, std::string& error) {
    std::unique_ptr<Framebuffer> framebuffer(new Framebuffer());
    if (!framebuffer->attach(texture, error))
        return nullptr;
    return framebuffer;
}

Framebuffer::~Framebuffer() {
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
    if (stencil_)
        glDeleteRenderbuffers(1, &stencil_);
}

bool Framebuffer::attach(const Texture& texture, std::string& error) {
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    // Saved by hand because withFramebuffer restores only the framebuffer binding.
    GLint previousRenderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &stencil_);
    GLenum status = 0;
    withFramebuffer(framebuffer_, [&] {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture.getName(), 0);
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            // Some drivers take a stencil only as part of a packed depth-stencil buffer.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            // The packed storage replaces the stencil-only one in the same renderbuffer, so that
            // one name is attached at both points.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil_);
            status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        }
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            // Fresh renderbuffer storage has undefined contents. glClear obeys the stencil mask,
            // so all eight bits are opened first; the clear value and mask stay set afterwards.
            glClearStencil(0);
            glStencilMask(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
        }
    });
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[96];
        std::snprintf(text, sizeof text, "the %dx%d framebuffer is incomplete (0x%04X)", width,
                      height, status);
        error = text;
        return false;
    }
    return true;
}

std::vector<uint8_t> Framebuffer::readPixels(int x, int y, int width, int height) const {
    std::vector<uint8_t> pixels;
    withFramebuffer(framebuffer_, [&] { pixels = readBoundPixels(x, y, width, height); });
    return pixels;
}

void Framebuffer::clearBound(float r, float g, float b, float a) {
    // Colour is stored premultiplied: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0, 0.5).
    glClearColor(r * a, g * a, b * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Framebuffer::bindWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void Framebuffer::setViewport(const Rect& viewport) {
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width), static_cast<GLsizei>(viewport.size.height));
}

std::vector<uint8_t> Framebuffer::readBoundPixels(int x, int y, int width, int height) {
    // Negative sides count as 0, and an empty rectangle returns before any GL call. A 3x2
    // rectangle takes 24 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    if (pixels.empty())
        return pixels;
    // Rows must be packed to fit the vector: with an alignment of 8, a 12-byte row would be padded
    // to 16 and GL would write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
