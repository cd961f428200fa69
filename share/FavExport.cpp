/*
 * Copies a picture into the user's Pictures folder under a new dated, numbered name. copyPicture
 * opens and checks the source first, then hands the open descriptor to copyAsNewFile, which looks
 * for a free number and writes atomically. Failures travel back as a Copy with an outcome and a
 * reason; exportPicture logs that reason and returns an empty path. The leftover functions
 * recognize temporary files by the same name pattern, so the two must change together.
 */
#include "share/FavExport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMaxNumber = 9999;  // pictures of one day with one name

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" from user-dirs.dirs, with $HOME expanded.
std::string picturesFromUserDirs(const std::string& home) {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(file, line)) {
        // The prefix test comes first, so back() is never called on an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"')
            continue;
        // Cuts off the key and the closing quote. With home "/home/me", the value "$HOME/Pictures"
        // becomes "/home/me/Pictures", the 5 being the length of "$HOME".
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        // Takes the first absolute path; an empty or relative value is passed over and the search
        // goes on.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return {};
}

std::string today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

// Copies the open file `source` as the first free "Cupcake Kitchen <date>
// <n>.png" in `folder`: each name is taken whole or not at all, and one that
// exists (or that another export takes first) is never replaced.
FavExport::Copy copyAsNewFile(int source, const std::string& folder) {
    using FavExport::Outcome;
    // The date is read once, so every number tried belongs to the same day even if midnight passes
    // meanwhile.
    std::string stem = folder + "/Cupcake Kitchen " + today() + " ";
    for (int n = 1; n <= kMaxNumber; ++n) {
        std::string path = stem + std::to_string(n) + ".png";
        std::error_code error;
        // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
        if (fs::exists(fs::symlink_status(path, error)))
            continue;  // skips taken names without writing; the copy below still never replaces
        // An earlier attempt may have moved the read position, and the next copy must start from
        // the first byte.
        if (::lseek(source, 0, SEEK_SET) != 0)
            return {Outcome::Failed, "", std::string("cannot read it again: ") + std::strerror(errno)};
        std::string failure = engine::copyFileAtomically(source, path, FavExport::kMaxPictureBytes,
                                                         0644, engine::IfExists::Keep);
        if (failure.empty())
            return {Outcome::Saved, path, ""};
        // A name taken between the check and the copy just moves on to the next number; any other
        // failure ends the search.
        if (failure != engine::kNameTaken)
            return {Outcome::Failed, "", "writing " + path + " failed: " + failure};
    }
    return {Outcome::Failed, "", "no free name left in '" + folder + "'"};
}

// Opens `source` for copying: a regular file of the allowed size, never
// through a link. -1 with `copy` telling why otherwise.
int openPicture(const std::string& source, FavExport::Copy& copy) {
    using FavExport::Outcome;
    // O_NOFOLLOW makes a link as the last path component fail with ELOOP, which is told apart
    // below. O_NONBLOCK keeps the open from waiting on a pipe that has no writer.
    int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        bool link = errno == ELOOP;
        copy = {Outcome::Refused, "",
                link ? "is a link" : std::string("cannot be read: ") + std::strerror(errno)};
        return -1;
    }
    struct stat info {};
    // Checks the open descriptor rather than the path, so the file examined is the file later
    // copied. On success the caller must close the descriptor; the other branches fall through to
    // the close here.
    if (::fstat(fd, &info) != 0)
        copy = {Outcome::Failed, "", std::string("cannot be read: ") + std::strerror(errno)};
    else if (!S_ISREG(info.st_mode))
        copy = {Outcome::Refused, "", "is not a regular file"};
    else if (info.st_size == 0)
        copy = {Outcome::Refused, "", "is empty"};
    else if (static_cast<unsigned long long>(info.st_size) > FavExport::kMaxPictureBytes)
        copy = {Outcome::Refused, "",
                "is larger than " + std::to_string(FavExport::kMaxPictureBytes >> 20) + " MB"};
    else
        return fd;
    ::close(fd);
    return -1;
}
}  // namespace

namespace FavExport {

std::string picturesFolder() {
    std::string home = environment("HOME");
    if (home.empty())
        return {};
    std::string folder = picturesFromUserDirs(home);
    return folder.empty() ? home + "/Pictures" : folder;
}

Copy copyPicture(const std::string& source, const std::string& folder) {
    if (folder.empty())
        return {Outcome::Failed, "", "there is no Pictures folder (no home)"};
    Copy copy;
    // Opened before the folder is created, so a refused picture leaves no new folder behind.
    int fd = openPicture(source, copy);
    if (fd < 0)
        return copy;
    std::error_code error;
    fs::create_directories(folder, error);
    copy = copyAsNewFile(fd, folder);
    ::close(fd);
    return copy;
}

std::string exportPicture(const std::string& source, const std::string& folder) {
    Copy copy = copyPicture(source, folder);
    if (copy.outcome != Outcome::Saved)
        engine::logWarning("FavExport: %s not saved: %s", source.c_str(), copy.why.c_str());
    return copy.path;
}

// Walks `at` through the name piece by piece; the && chain stops at the first mismatch. A finished
// picture ending in "12.png" fails at ".png.tmp-", so it is not taken for a leftover.
bool isLeftoverName(const std::string& fileName) {
    // "Cupcake Kitchen " yyyy "-" mm "-" dd " " n ".png.tmp-" XXXXXX, n of 1 to 4 digits.
    size_t at = 0;
    // Moves on only when the text matches; a name that is too short compares unequal.
    auto literal = [&](const char* text) {
        size_t length = std::strlen(text);
        bool found = fileName.compare(at, length, text) == 0;
        at += found ? length : 0;
        return found;
    };
    // Takes at most `most` characters and leaves the rest to the next piece. For the number 12345
    // it takes 1234, and the literal after it then fails on the 5.
    auto run = [&](size_t least, size_t most, int (*kind)(int)) {
        size_t start = at;
        while (at < fileName.size() && at - start < most &&
               kind(static_cast<unsigned char>(fileName[at])))
            ++at;
        return at - start >= least;
    };
    // Four digits cover kMaxNumber; raising that past 9999 needs a wider run here. The last test
    // rejects names with anything after the suffix.
    return literal("Cupcake Kitchen ") && run(4, 4, isdigit) && literal("-") &&
           run(2, 2, isdigit) && literal("-") && run(2, 2, isdigit) && literal(" ") &&
           run(1, 4, isdigit) && literal(".png.tmp-") && run(6, 6, isalnum) &&
           at == fileName.size();
}

int removeLeftovers(const std::string& folder) {
    return engine::removeRegularFilesNamed(folder, isLeftoverName);
}

}  // namespace FavExport
