#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// What the game played, as SDL's disk audio driver records it: the raw 16-bit
// stereo mix at 44.1 kHz, written in real time.
constexpr int kSoundRate = 44100;

// The samples of the recording at `path` (left and right in turn); none when
// there is no such file.
std::vector<int16_t> readRecordedSound(const std::string& path);

// The loudest sample of [from, to) in dB below full scale.
double peakDbfs(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX);

}  // namespace e2e
