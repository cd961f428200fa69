#pragma once

// The one place the engine takes its OpenGL ES 2 declarations from. Only
// engine/render, engine/platform and engine/scene sources that draw include it;
// the game never does.
#include <GLES2/gl2.h>
