/*
 * Records the engine's mixed sound by pointing SDL at a file through environment variables. open()
 * sets them and restarts the output, heardFrames() closes it before reading the file, and the
 * destructor goes back to silent output.
 */
#include "tests/support/DiskAudio.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace testsupport {

using engine::AudioEngine;

DiskAudio::DiskAudio(std::string file) : file_(std::move(file)) {}

DiskAudio::~DiskAudio() {
    AudioEngine::getInstance()->end();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(file_);
    AudioEngine::getInstance()->open(AudioEngine::Output::Silent);
}

bool DiskAudio::open() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    // Ended first, so that the new output starts with the variables just set.
    AudioEngine::getInstance()->end();
    AudioEngine::getInstance()->open();
    return AudioEngine::getInstance()->outputName() == "sdl";
}

size_t DiskAudio::heardFrames(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    AudioEngine::getInstance()->end();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    size_t heard = 0;
    // A frame is four bytes, two 16-bit samples, and the first sample alone decides: 05 00 00 00
    // counts, 00 00 05 00 does not.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        heard += bytes[at] != 0 || bytes[at + 1] != 0;
    return heard;
}

}  // namespace testsupport
