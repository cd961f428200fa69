#pragma once

namespace engine {

// Reads the GL error state and, when an error is set, logs
// "OpenGL error 0x%04X in <file> <operation> <line>". Returns the error (0 = none).
unsigned checkGLError(const char* file, const char* operation, int line);

}  // namespace engine
