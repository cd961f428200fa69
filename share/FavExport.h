#pragma once

#include <cstddef>
#include <string>

// Copies favorite pictures out of the game's folder into the user's Pictures
// folder, full size, as "Cupcake Kitchen <date> <n>.png" (n from 1, the first
// free one: an existing file is never replaced).
namespace FavExport {

// Whether this build can put pictures where the user keeps them: not in a
// browser, whose files live in the page's own storage (the buttons are not shown).
#ifdef __EMSCRIPTEN__
constexpr bool kAvailable = false;
#else
constexpr bool kAvailable = true;
#endif

// The largest favorite file copied: a picture of the texture budget's 16
// million pixels, stored uncompressed (the game's own take about 1 MB).
constexpr size_t kMaxPictureBytes = 64u << 20;

// The user's Pictures folder: XDG_PICTURES_DIR from the user-dirs.dirs file in
// $XDG_CONFIG_HOME (default ~/.config), else ~/Pictures. Empty without a home.
std::string picturesFolder();

// How one copy went.
enum class Outcome {
    Saved,    // the new file is in the folder
    Refused,  // the source is no picture to copy: a link, not a regular file, empty or too large
    Failed,   // it could not be read or written (a full disk, no folder)
};
struct Copy {
    Outcome outcome = Outcome::Failed;
    std::string path;  // the new file, when saved
    std::string why;   // what went wrong, otherwise
};

// Copies the picture at `source` (a full path) into `folder`, made if missing.
// Only a regular file is copied, opened without following a link, checked
// against kMaxPictureBytes before anything is read and copied in bounded
// chunks. The file appears under its name only whole (written beside it, then
// moved in without replacing anything), so a failed or cut-off copy leaves no
// file. Logs nothing: it may run on a worker thread.
Copy copyPicture(const std::string& source, const std::string& folder);

// copyPicture on the main thread: the new file's path, or "" with a log line.
std::string exportPicture(const std::string& source, const std::string& folder);

// Whether `fileName` is the temporary name of a copy that was cut off:
// "Cupcake Kitchen <yyyy-mm-dd> <n>.png.tmp-XXXXXX" and nothing else.
bool isLeftoverName(const std::string& fileName);

// Removes, from `folder`, the regular files with a leftover name (and only
// those); returns how many. Run at start: a copy cut off by a kill leaves its
// temporary file there.
int removeLeftovers(const std::string& folder);

}  // namespace FavExport
