#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace engine {

// Writes `size` bytes to `path` so that the file is always either what it was
// or the complete new contents, never half-written:
// a temporary file beside it ("<path>.tmp-XXXXXX", a unique name created
// exclusively, so a planted file or link there is never written through), the
// bytes, fsync, close, then a rename over `path` (which replaces a link at
// `path` instead of following it) and a sync of the folder. Every step is
// checked; on any failure the temporary file is removed and `path` is left as
// it was. The new file gets `mode` (0600: only the player's account reads it).
//
// Returns "" on success, else the step that failed and why ("write: No space
// left on device"). Touches only the file system, so it may run on any thread.
std::string writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                                mode_t mode = 0600);

// Whether `fileName` (no folder) is a temporary file of an interrupted
// writeFileAtomically: "<name>.tmp-<suffix>", the suffix letters, digits and '-'.
bool isLeftoverTemporaryFile(const std::string& fileName);

// Removes the regular files in `folder` (not below it) that interrupted writes
// left behind; returns how many were removed.
int removeLeftoverTemporaryFiles(const std::string& folder);

}  // namespace engine
