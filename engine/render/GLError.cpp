/*
 * Takes one error flag from GL, which also clears it, and logs it with the caller's place.
 */
#include "engine/render/GLError.h"

#include "engine/base/Log.h"
#include "engine/render/internal/GL.h"

namespace engine {

unsigned checkGLError(const char* file, const char* operation, int line) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        logError("OpenGL error 0x%04X in %s %s %d\n", error, file, operation, line);
    return error;
}

}  // namespace engine
