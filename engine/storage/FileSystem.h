#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds the game's files and the folder it may write to.
//
// Relative names are looked up below the asset root, through the search paths
// in order (the root itself is always the last place looked). Absolute paths
// are accepted only inside the asset root or the writable directory. A name
// with ".." that would leave its folder, or an absolute path elsewhere, is
// refused with a log line, so a file name taken from data can never reach
// outside the game's own folders.
class FileSystem {
  public:
    static FileSystem& getInstance();

    // Folder the assets live in (default: "assets" beside the executable).
    void setAssetRoot(const std::string& folder);
    const std::string& assetRoot() const { return assetRoot_; }
    // Sub-folders of the asset root searched before the root itself.
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The game's folder name below the user's data folder, used by the default
    // writable path (the game hands it over at launch; until then, the
    // executable's file name).
    void setDataFolderName(const std::string& name);
    // Folder for saves, ending in "/"; created (mode 0700) when set. Temporary
    // files that interrupted writes left there are removed (one log line).
    // Default: $XDG_DATA_HOME/<data folder name>/ or ~/.local/share/<name>/.
    void setWritablePath(const std::string& folder);
    const std::string& getWritablePath();

    // The full path of an existing file, or "" when it is missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole contents of the file, or nothing when it is missing or refused.
    std::optional<std::string> readFile(const std::string& name) const;
    // Deletes a file inside the writable directory; false when that fails.
    bool removeFile(const std::string& path);
    // A path inside the writable directory for `name` (a plain file name or a
    // path below it); "" when it would leave the writable directory.
    std::string writablePathFor(const std::string& name);

  private:
    FileSystem();
    bool isInside(const std::string& path, const std::string& folder) const;
    bool isAllowedAbsolute(const std::string& path) const;

    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string dataFolderName_;
};

// Lexically normalises a path ("a/./b/../c" -> "a/c"). Returns "" when ".."
// climbs above the start of a relative path.
std::string normalizePath(const std::string& path);

}  // namespace engine
