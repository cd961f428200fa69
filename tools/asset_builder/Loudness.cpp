/*
 * Scales mono samples in place to a target loudness and finishes their ends. bringToLoudness
 * derives one gain for the whole buffer from the level soundingRms measures and from the highest
 * peak. finishSound calls it first, then fades, then pads. That order keeps the added silence out
 * of both the measurement and the fades.
 */
#include "tools/asset_builder/Loudness.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetbuilder {

namespace {

constexpr double kEffectRms = 0.1;    // -20 dBFS
constexpr double kMusicRms = 0.05;    // -26 dBFS
constexpr double kEffectPeak = 0.70;  // -3.1 dBFS, room for the MP3 encoder's overshoot
constexpr double kMusicPeak = 0.63;   // -4 dBFS
constexpr double kFadeIn = 0.004;     // seconds
constexpr double kFadeOut = 0.03;
constexpr double kTailSilence = 0.03;
constexpr double kLeadSilence = 0.01;

// The RMS of the sounding part: 20 ms windows within 40 dB of the loudest one.
double soundingRms(const std::vector<float>& out, int sampleRate) {
    const size_t window = size_t(sampleRate / 50);
    std::vector<double> energies;
    for (size_t i = 0; i + window <= out.size(); i += window) {
        double e = 0;
        for (size_t j = i; j < i + window; ++j)
            e += double(out[j]) * out[j];
        energies.push_back(e / double(window));
    }
    double loudest = energies.empty() ? 0 : *std::max_element(energies.begin(), energies.end());
    double sum = 0;
    int used = 0;
    // The energies are mean squares, so 40 dB is a factor of 1e-4 here, not 1e-2. Pauses and long
    // tails therefore don't pull the average down.
    for (double e : energies)
        if (e > loudest * 1e-4) {
            sum += e;
            ++used;
        }
    return used ? std::sqrt(sum / used) : 0;
}

}  // namespace

void bringToLoudness(std::vector<float>& out, int sampleRate, Loudness level) {
    const bool music = level == Loudness::Music;
    double rms = soundingRms(out, sampleRate);
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    if (rms <= 0 || peak <= 0)
        throw std::runtime_error("the sound is silent");
    double gain = (music ? kMusicRms : kEffectRms) / rms;
    // The smaller gain wins, so a peaky sound stays below its target RMS. An effect with RMS 0.05
    // and peak 0.5 asks for 2 but gets 1.4.
    gain = std::min(gain, (music ? kMusicPeak : kEffectPeak) / peak);
    for (float& v : out)
        v = float(v * gain);
}

void finishSound(std::vector<float>& out, int sampleRate, Loudness level) {
    bringToLoudness(out, sampleRate, level);
    size_t fadeIn = std::min(out.size(), size_t(kFadeIn * sampleRate));
    for (size_t i = 0; i < fadeIn; ++i)
        out[i] *= float(i) / float(fadeIn);
    size_t fadeOut = std::min(out.size(), size_t(kFadeOut * sampleRate));
    // Runs backwards from the end, so the very last sample is multiplied by 0.
    for (size_t i = 0; i < fadeOut; ++i)
        out[out.size() - 1 - i] *= float(i) / float(fadeOut);
    out.insert(out.begin(), size_t(kLeadSilence * sampleRate), 0.f);
    out.insert(out.end(), size_t(kTailSilence * sampleRate), 0.f);
}

}  // namespace assetbuilder
