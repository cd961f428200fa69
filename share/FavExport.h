#pragma once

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

// The user's Pictures folder: XDG_PICTURES_DIR from the user-dirs.dirs file in
// $XDG_CONFIG_HOME (default ~/.config), else ~/Pictures. Empty without a home.
std::string picturesFolder();

// Copies the picture at `source` (a full path) into `folder`, made if missing.
// Returns the new file's path, or "" (with a log line) when nothing was written.
// The file appears under its name only whole (written beside it, then moved in
// without replacing anything), so a failed or cut-off copy leaves no file.
std::string exportPicture(const std::string& source, const std::string& folder);

// Copies every favorite into the Pictures folder; returns how many were copied.
int exportAllFavorites();

}  // namespace FavExport
