#pragma once

#include <string>
#include <vector>

namespace assetbuilder {

// Spoken lines: a text said by the speech synthesizer in one voice, as mono
// samples at `sampleRate`, brought to the effects' loudness with silent ends.
//
// `text2wave` is the synthesizer's program (run directly, without a shell; the
// text goes to it in a file, so no text can change what is run). Throws
// std::runtime_error when the program fails or the text is empty.
std::vector<float> speak(const std::string& text2wave, const std::string& text, int sampleRate);

// Reads a 16-bit PCM WAV file as mono samples (-1..1), averaging the channels;
// sets `rate` to its sample rate. Throws std::runtime_error on other formats.
std::vector<float> readWav(const std::string& path, int& rate);

// Linear resampling from `from` to `to` samples a second.
std::vector<float> resample(const std::vector<float>& samples, int from, int to);

}  // namespace assetbuilder
