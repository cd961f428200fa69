/*
 * Turns a raw recording into 16-bit samples, low byte first, and measures the loudest of them in a
 * range that is cut to the recording's end.
 */
#include "tests/e2e/RecordedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace e2e {

std::vector<int16_t> readRecordedSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

double peakDbfs(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // The floor of 1 keeps log10 from zero: silence or an empty range gives about -90.3, a peak of
    // 16384 about -6.
    return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

}  // namespace e2e
