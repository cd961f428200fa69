/*
 * Turns a line of text into finished mono samples by running an external synthesizer and reading
 * back the WAV file it writes. speak puts the text in a scratch folder, runs the program, decodes
 * the result, converts it to the caller's rate, trims the silence and hands the samples to
 * finishSound. The order matters: trimming counts samples at the final rate, and the scratch
 * folder must outlive the reading of the WAV file. Errors leave as exceptions, and the folder is
 * removed on that path too.
 */
#include "tools/asset_builder/Speech.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools/asset_builder/Loudness.h"
#include "tools/asset_builder/Manifest.h"

namespace fs = std::filesystem;

namespace assetbuilder {

namespace {

// The warm, clear female voice (a statistical HTS voice, smoother than the
// diphone voices).
const char* kVoiceSetup = "(voice_cmu_us_slt_arctic_hts)";

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: 44 AC 00
// 00 gives 44100. The casts come before the shifts, which keeps a high top byte out of an int's
// sign bit.
uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// Runs `argv` and waits for it; true when it exits with status 0.
bool run(const std::vector<std::string>& argv) {
    // These pointers borrow the strings in argv, so argv must stay unchanged until execv has run.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent; status 127 makes run return false.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated; otherwise the child's status would be
    // lost.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A private scratch folder, removed when it goes out of scope.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "voice-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~ScratchFolder() {
        // The error_code form does not throw on a failed removal, which matters when an exception
        // is already on its way out.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Cuts the near-silence before the first and after the last sound, keeping
// `keep` samples of it, so that a line starts as soon as it is played.
void trimSilence(std::vector<float>& samples, size_t keep) {
    constexpr float kQuiet = 0.003f;  // -50 dBFS
    auto loud = [](float v) { return std::fabs(v) > kQuiet; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    // With no sound above the threshold the samples stay as they are, not cut to nothing.
    if (first == samples.end())
        return;
    // base() points one past the last loud sample. With loud samples from 1000 to 5000 and keep
    // 882, the kept range is 118 up to but not including 5883.
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    size_t begin =
        size_t(std::max<std::ptrdiff_t>(0, (first - samples.begin()) - std::ptrdiff_t(keep)));
    size_t end = std::min(samples.size(), size_t(last - samples.begin()) + keep);
    samples = std::vector<float>(samples.begin() + std::ptrdiff_t(begin),
                                 samples.begin() + std::ptrdiff_t(end));
}

}  // namespace

std::vector<float> readWav(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty and fails the size check below.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error(path + " is not a WAV file");
    int channels = 0, bits = 0;
    rate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(&bytes[at + 4]);
        const unsigned char* body = &bytes[at + 8];
        size_t available = bytes.size() - (at + 8);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            if (le16(body) != 1)
                throw std::runtime_error(path + ": only PCM WAV files are read");
            channels = le16(body + 2);
            rate = int(le32(body + 4));
            bits = le16(body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The format chunk must come before the data chunk, since the samples cannot be
            // decoded without it.
            if (channels <= 0 || bits != 16 || rate <= 0)
                throw std::runtime_error(path + ": expected 16-bit PCM before its samples");
            // The stated size is limited to the bytes present, and an incomplete last frame is
            // dropped: 10 bytes of stereo make 2 frames.
            size_t frames = std::min<size_t>(size, available) / (2 * size_t(channels));
            std::vector<float> samples(frames);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += float(int16_t(le16(body + (f * channels + c) * 2))) / 32768.f;
                samples[f] = sum / float(channels);
            }
            return samples;
        }
        // Chunks are padded to an even length: a chunk of 5 bytes moves on by 14, header included.
        at += 8 + size + (size & 1);
    }
    throw std::runtime_error(path + " has no samples");
}

std::vector<float> resample(const std::vector<float>& samples, int from, int to) {
    if (from <= 0 || to <= 0)
        throw std::runtime_error("sample rates must be positive");
    if (samples.empty() || from == to)
        return samples;
    // 160 samples going from 16000 to 44100 become 441; output 1 then lies at input position
    // 0.363, a mix of samples 0 and 1.
    size_t count = size_t(double(samples.size()) * to / from);
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        double at = double(i) * from / to;
        size_t a = size_t(at);
        size_t b = std::min(a + 1, samples.size() - 1);
        double t = at - double(a);
        out[i] = float(samples[a] * (1 - t) + samples[b] * t);
    }
    return out;
}

std::vector<float> speak(const std::string& text2wave, const std::string& text, int sampleRate) {
    if (trim(text).empty())
        throw std::runtime_error("a spoken line needs a text");
    ScratchFolder scratch;
    const std::string textFile = (scratch.path / "line.txt").string();
    const std::string wavFile = (scratch.path / "line.wav").string();
    {
        // The block closes the stream, so the text is on disk before the synthesizer opens the
        // file.
        std::ofstream out(textFile);
        out << text << "\n";
        if (!out)
            throw std::runtime_error("cannot write " + textFile);
    }
    if (!run({text2wave, "-eval", kVoiceSetup, "-o", wavFile, textFile}))
        throw std::runtime_error(text2wave + " failed to say: " + text);
    int rate = 0;
    std::vector<float> said = readWav(wavFile, rate);
    std::vector<float> samples = resample(said, rate, sampleRate);
    // Keeps a fiftieth of a second on each side, 882 samples at 44100.
    trimSilence(samples, size_t(sampleRate / 50));
    finishSound(samples, sampleRate, Loudness::Effect);
    return samples;
}

}  // namespace assetbuilder
