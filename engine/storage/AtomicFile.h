#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// What writeFileAtomically does when something already has the name `path`.
enum class IfExists {
    Replace,  // the new file takes its place (a link there is replaced, not followed)
    Keep,     // it stays as it is and the write fails with kNameTaken
};

// The failure writeFileAtomically returns when IfExists::Keep finds `path` taken.
inline constexpr const char* kNameTaken = "name taken: something already has that name";

// Writes `size` bytes to `path` so that the file is always either what it was
// (or absent) or the complete new contents, never half-written:
// a temporary file beside it ("<path>.tmp-XXXXXX", a unique name created
// exclusively, so a planted file or link there is never written through), the
// bytes, fsync, close, then the move to `path` and a sync of the folder. The
// move is a rename over `path` (IfExists::Replace), or one that never replaces
// anything there, also when another writer takes the name at the same moment
// (IfExists::Keep: a rename with RENAME_NOREPLACE, or where the file system
// lacks it, a hard link to `path` and the removal of the temporary name).
// Every step is checked; on any failure the temporary file is removed and
// `path` is left as it was. The new file gets `mode` (0600: only the player's
// account reads it).
//
// Returns "" on success, else the step that failed and why ("write: No space
// left on device", or kNameTaken). Touches only the file system, so it may run
// on any thread.
std::string writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                                mode_t mode = 0600, IfExists ifExists = IfExists::Replace);

// Copies the rest of the open file `source` (from where it stands to its end)
// into `path` the way writeFileAtomically writes bytes: whole or not at all,
// read and written kCopyChunk bytes at a time, so a file of any size costs no
// more memory than that. Stops with "read: File too large" once more than
// `maxBytes` came (a file that grows while it is copied). Returns "" or the
// step that failed; `source` is left open.
inline constexpr size_t kCopyChunk = 64 * 1024;
std::string copyFileAtomically(int source, const std::string& path, size_t maxBytes,
                               mode_t mode = 0600, IfExists ifExists = IfExists::Replace);

// Moves the file `from` to the free name `to` by a hard link and the removal
// of `from`: the IfExists::Keep move where the file system cannot rename
// without replacing. 0 on success, else the errno (EEXIST: `to` is taken, and
// `from` is left in place).
int moveByLink(const std::string& from, const std::string& to);

// Whether `fileName` (no folder) is a temporary file of an interrupted
// writeFileAtomically: "<name>.tmp-<suffix>", the suffix letters, digits and '-'.
bool isLeftoverTemporaryFile(const std::string& fileName);

// Removes the regular files in `folder` (not below it) that interrupted writes
// left behind; returns how many were removed.
int removeLeftoverTemporaryFiles(const std::string& folder);

// Moves the damaged file `path` out of the way, to "<path>.corrupt-<n>" with
// the first n (1 to 9999) whose name is free, so that it can be looked at later
// and is never read again. Returns the name it got, or "" when it could not be
// moved (the reason is in errno, or every name was taken).
std::string keepFileAside(const std::string& path);

// Reads the file at `path` into `text`. Returns "" when it was read or does not
// exist (then `text` stays empty and `exists` false), else why it cannot be
// used: only a regular file of at most `maxBytes` bytes is read, so a FIFO, a
// device or a huge file neither blocks nor floods the caller. A link is
// followed only when `followLinks` is true.
std::string readSmallFile(const std::string& path, size_t maxBytes, bool followLinks,
                          std::string& text, bool& exists);

// Removes the regular files in `folder` (not below it, never through a link)
// whose names `matches`; returns how many were removed.
int removeRegularFilesNamed(const std::string& folder,
                            const std::function<bool(const std::string&)>& matches);

}  // namespace engine
