#pragma once

#include <vector>

namespace assetbuilder {

// The loudness classes every built sound belongs to: effects (and spoken lines)
// share one loudness, the music is quieter.
enum class Loudness { Effect, Music };

// Brings mono samples to the loudness of `level` (the RMS of the sounding part,
// with the peaks kept below -3 dBFS) and fades both ends so that the sound
// starts and ends in silence, with a short silent tail. Throws
// std::runtime_error when the samples are silent.
void finishSound(std::vector<float>& samples, int sampleRate, Loudness level);

}  // namespace assetbuilder
