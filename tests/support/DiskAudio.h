#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// The audio engine's output through SDL's "disk" driver, which writes the
// mixed samples (16-bit stereo) to a file in about real time: what a player
// would hear. Going out of scope closes it and leaves the engine silent.
class DiskAudio {
  public:
    // Output will go to `file` (removed at the end).
    explicit DiskAudio(std::string file);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // Starts a fresh recording: the engine's output reopened on the disk
    // driver; false when it did not open there.
    bool open();
    // Lets the output run for `seconds` of real time, closes it and counts
    // the written frames that are not silent.
    size_t heardFrames(double seconds);

  private:
    std::string file_;
};

}  // namespace testsupport
