#pragma once

#include <string>

// Plays the effect `path` (relative to the assets) once, or over and over when
// `loop`, at the effects volume; returns the engine's effect id (0 when it
// could not play). The one way the game plays an effect.
unsigned playEffect(const std::string& path, bool loop = false);
