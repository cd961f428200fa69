#pragma once

#include <vector>

namespace assetbuilder {

// The loudness classes every built sound belongs to: effects (and spoken lines)
// share one loudness, the music is quieter.
enum class Loudness { Effect, Music };

// Brings mono samples to the loudness of `level`: the RMS of the sounding part,
// with the peaks kept below -3 dBFS. Throws std::runtime_error when they are silent.
void bringToLoudness(std::vector<float>& samples, int sampleRate, Loudness level);

// bringToLoudness, then fades both ends so that the sound starts and ends in
// silence, with 10 ms of silence ahead (decoded from its very first sample, the
// MP3 encoder's pre-echo included) and a short silent tail.
void finishSound(std::vector<float>& samples, int sampleRate, Loudness level);

}  // namespace assetbuilder
