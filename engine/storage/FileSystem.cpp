/*
 * Turns the names the game uses into full paths and refuses those outside its two folders, the
 * asset root and the writable directory. Each name is first normalised as text, then compared with
 * a folder prefix, and only then does the disk get asked. Reading goes through one lookup, while
 * saving and deleting check against the writable directory alone. That directory is chosen on
 * first use if nobody set it, so a data folder name has to be given before then.
 */
#include "engine/storage/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An empty folder stays empty, since adding a slash would turn "nothing" into the file system's
// root.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Creates `folder` and its parents; the last one gets `mode`.
bool makeFolders(const std::string& folder, mode_t mode) {
    // Stops at each slash and at the end. For "/a/b/" the parts are "/a", "/a/b" and "/a/b/", the
    // last one finding its folder already there.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        if (part.empty() || part == "/")
            continue;
        // `size() - 1` covers a trailing slash: in "/a/b/" (size 5) the part "/a/b" ends at 4 and
        // must get `mode` itself, as the later mkdir of "/a/b/" changes nothing.
        mode_t partMode = i >= folder.size() - 1 ? mode : 0755;
        // A folder that already exists is accepted and keeps the mode it has.
        if (::mkdir(part.c_str(), partMode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

std::string defaultWritablePath(const std::string& folderName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification demands.
    if (dataHome && *dataHome == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return withSlash(base) + folderName + "/";
}

std::string executablePath() {
    char buffer[4096];
    // readlink does not terminate the text, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "./game";
}

std::string executableFolder() {
    std::string path = executablePath();
    // Keeps the slash: "/opt/g/run" gives "/opt/g/". Without any slash, npos + 1 wraps to 0 and
    // the folder is empty.
    return path.substr(0, path.rfind('/') + 1);
}

std::string executableName() {
    std::string path = executablePath();
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

// Works on the text alone and never asks the disk, so links are not resolved. A trailing slash is
// lost, which is why folders pass through withSlash afterwards. "a/.." also gives "", the same
// answer as a path that climbs too far.
std::string normalizePath(const std::string& path) {
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/')) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.empty()) {
                if (!absolute)
                    return "";
                // The parent of "/" is "/" itself, so "/../a" becomes "/a".
                continue;
            }
            parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        result += (i ? "/" : "") + parts[i];
    return result;
}

FileSystem& FileSystem::getInstance() {
    static FileSystem instance;
    return instance;
}

FileSystem::FileSystem() : assetRoot_(executableFolder() + "assets/") {}

void FileSystem::setAssetRoot(const std::string& folder) {
    std::string path = folder.empty() ? "." : folder;
    if (path[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            path = std::string(cwd) + "/" + path;
    }
    // The trailing slash is needed by isInside and by the lookups, which simply append names.
    assetRoot_ = withSlash(normalizePath(path));
}

void FileSystem::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileSystem::setWritablePath(const std::string& folder) {
    std::string path = folder;
    if (path.empty() || path[0] != '/') {
        // Kept absolute, so paths made from it are never mistaken for asset names.
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            path = std::string(cwd) + "/" + path;
    }
    writablePath_ = withSlash(normalizePath(path));
    // The path is stored even when this fails, so getWritablePath does not try again on each call.
    if (!makeFolders(writablePath_, 0700)) {
        logWarning("FileSystem: cannot create the writable directory %s: %s", writablePath_.c_str(),
                   std::strerror(errno));
        return;
    }
    // The sweep cannot tell an abandoned temporary file from one still being written, so set the
    // folder before any save into it begins.
    if (int removed = removeLeftoverTemporaryFiles(writablePath_)) {
        logInfo("FileSystem: removed %d temporary file(s) of interrupted saves from %s", removed,
                writablePath_.c_str());
    }
}

void FileSystem::setDataFolderName(const std::string& name) {
    dataFolderName_ = name;
}

const std::string& FileSystem::getWritablePath() {
    // Chosen once; a setDataFolderName call after this point has no effect on the path.
    if (writablePath_.empty())
        setWritablePath(
            defaultWritablePath(dataFolderName_.empty() ? executableName() : dataFolderName_));
    return writablePath_;
}

bool FileSystem::isInside(const std::string& path, const std::string& folder) const {
    // A plain prefix test that relies on `folder` ending in "/": "/g/assets/" does not match
    // "/g/assets2/x". An empty folder, such as a writable path not chosen yet, must contain
    // nothing, though its prefix would match everything.
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

bool FileSystem::isAllowedAbsolute(const std::string& path) const {
    return isInside(path, assetRoot_) || isInside(path, writablePath_);
}

std::string FileSystem::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    if (name[0] == '/') {
        // Normalised before the test, or "/g/assets/../../etc/x" would pass by its beginning.
        std::string path = normalizePath(name);
        if (!isAllowedAbsolute(path)) {
            logWarning("FileSystem: refused %s (outside the game's folders)", name.c_str());
            return "";
        }
        return isRegularFile(path) ? path : "";
    }
    std::string relative = normalizePath(name);
    if (relative.empty()) {
        logWarning("FileSystem: refused %s (leaves the asset folder)", name.c_str());
        return "";
    }
    for (const std::string& search : searchPaths_) {
        std::string folder = normalizePath(search);
        // Skips a search path that normalises to nothing, such as "../x". An entry given as ""
        // stands for the root and is kept.
        if (folder.empty() && !search.empty())
            continue;
        std::string path = assetRoot_ + withSlash(folder) + relative;
        if (isRegularFile(path))
            return path;
    }
    std::string path = assetRoot_ + relative;
    return isRegularFile(path) ? path : "";
}

bool FileSystem::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::string> FileSystem::readFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty())
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    // An empty file yields an empty string, which callers can tell from the nullopt of a missing
    // one.
    contents << file.rdbuf();
    return contents.str();
}

bool FileSystem::removeFile(const std::string& path) {
    std::string normal = normalizePath(path);
    if (!isInside(normal, getWritablePath())) {
        logWarning("FileSystem: refused to remove %s (outside the writable directory)",
                   path.c_str());
        return false;
    }
    // Removes the normalised path that was checked, not the one passed in; a link is removed
    // itself, not its target.
    return ::unlink(normal.c_str()) == 0;
}

std::string FileSystem::writablePathFor(const std::string& name) {
    const std::string& folder = getWritablePath();
    if (name.empty())
        return "";
    std::string path = name[0] == '/' ? normalizePath(name) : normalizePath(folder + name);
    // Also refuses the folder itself: "." normalises to the folder without its final slash, which
    // no longer matches the prefix. The file need not exist.
    if (!isInside(path, folder)) {
        logWarning("FileSystem: refused %s (outside the writable directory)", name.c_str());
        return "";
    }
    return path;
}

}  // namespace engine
