#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Encodes straight RGBA pixels (top row first, `width` x `height`) as a PNG and
// writes it to `path` atomically (see writeFileAtomically) with `mode`.
// Returns "" on success, else what failed (encoding or the write step). Safe on
// a worker thread once the encoder exists (detail::imageEncoder()).
std::string writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                         int height, mode_t mode = 0600);

}  // namespace engine
