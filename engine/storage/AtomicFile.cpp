/*
 * Writes files through a temporary neighbour, and also reads small ones, sets damaged ones aside
 * and sweeps up what interrupted writes left. The two writers only supply a function that fills an
 * open descriptor; one shared routine creates the temporary file, runs that function, flushes,
 * closes, moves the result into place and syncs the folder. Failures travel as text built from
 * errno, so errno has to be read before another call can change it. The writer and the sweep agree
 * on leftover names through one shared constant, and no state is kept between calls.
 */
#include "engine/storage/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

namespace {

// Used both to build temporary names and to recognise them later; if it changes, leftovers with
// the old mark are no longer swept.
constexpr const char* kTemporaryMark = ".tmp-";

std::string failure(const char* step, int error) {
    return std::string(step) + ": " + std::strerror(error);
}

// Keeps the slash, so "saves/a.dat" gives "saves/" and "/a.dat" gives "/"; a bare "a.dat" gives
// ".", the current folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Loops because write() may take fewer bytes than asked. On false, errno holds the reason, which
// the callers put into their message.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write of 0 bytes sets no errno, so one is supplied here; retrying instead could loop
        // forever.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo the write.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Moves `from` to `to` without ever replacing a file there; 0 or the errno.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Kernels and file systems without the flag answer EINVAL (or ENOSYS): link instead.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // Reached when the flag is not available at build time or the kernel or file system refuses
    // it. An EEXIST from the rename has already been returned above.
    return moveByLink(from, to);
}

// Moves the finished temporary file `from` to `to`; 0 or the errno.
int moveIntoPlace(const std::string& from, const std::string& to, IfExists ifExists) {
    if (ifExists == IfExists::Keep)
        return moveWithoutReplacing(from, to);
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Writes the file's contents into the open temporary file; "" or the failure.
using Contents = std::function<std::string(int fd)>;

std::string writeContentsAtomically(const std::string& path, const Contents& contents, mode_t mode,
                                    IfExists ifExists) {
    // Beside the target rather than in a common temporary folder, because rename() and link()
    // cannot cross file systems.
    std::string temporary = path + kTemporaryMark + "XXXXXX";
    // mkostemp overwrites the X's in place, so `temporary` holds the real name from here on.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0)
        return failure("create the temporary file", errno);

    std::string problem;
    // fchmod sets exactly `mode`, untouched by the umask. It comes before the contents, so the
    // file has its final mode when it appears under `path`.
    if (mode != 0600 && ::fchmod(fd, mode) != 0)
        problem = failure("set its mode", errno);
    else
        problem = contents(fd);
    // The data must be on disk before the move; otherwise a crash could leave `path` naming a file
    // whose contents never arrived.
    if (problem.empty() && ::fsync(fd) != 0)
        problem = failure("flush", errno);
    // Closes on failure too, but an earlier problem keeps its message.
    if (::close(fd) != 0 && problem.empty())
        problem = failure("close", errno);
    // Set only by the move, so an EEXIST below can come from nothing but a taken name.
    int error = 0;
    if (problem.empty()) {
        error = moveIntoPlace(temporary, path, ifExists);
        if (error)
            problem = failure("rename", error);
    }
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        bool taken = ifExists == IfExists::Keep && error == EEXIST;
        return taken ? kNameTaken : problem;
    }
    // Only after a successful move, since it is the folder's entry that has to reach the disk.
    syncFolder(folderOf(path));
    return "";
}

}  // namespace

int moveByLink(const std::string& from, const std::string& to) {
    // link() fails with EEXIST when `to` exists, which gives the no-replace guarantee without a
    // separate check.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    // `to` now holds the whole file; a temporary name that stays is only a leftover.
    ::unlink(from.c_str());
    return 0;
}

std::string writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                                mode_t mode, IfExists ifExists) {
    return writeContentsAtomically(
        path,
        [&](int fd) {
            bool written = writeAll(fd, static_cast<const unsigned char*>(bytes), size);
            return written ? "" : failure("write", errno);
        },
        mode, ifExists);
}

std::string copyFileAtomically(int source, const std::string& path, size_t maxBytes, mode_t mode,
                               IfExists ifExists) {
    return writeContentsAtomically(
        path,
        [&](int fd) -> std::string {
            // On the heap, as 64 KiB is a lot for the stack of a worker thread.
            std::vector<unsigned char> chunk(kCopyChunk);
            size_t copied = 0;
            while (true) {
                ssize_t n = ::read(source, chunk.data(), chunk.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return failure("read", errno);
                if (n == 0)
                    return "";
                copied += static_cast<size_t>(n);
                // Checked before the chunk is written. With `maxBytes` 100000, a first read of
                // 65536 passes and a second one bringing the total to 131072 stops the copy;
                // exactly `maxBytes` is still accepted.
                if (copied > maxBytes)
                    return failure("read", EFBIG);
                if (!writeAll(fd, chunk.data(), static_cast<size_t>(n)))
                    return failure("write", errno);
            }
        },
        mode, ifExists);
}

bool isLeftoverTemporaryFile(const std::string& fileName) {
    // Searches from the end, as the game's own part of the name may contain the mark too.
    // "save.dat.tmp-aB3xYz" has its mark at 8 and its suffix from 13; a name that starts with the
    // mark has no file name before it and is refused.
    size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return false;
    size_t suffix = mark + std::strlen(kTemporaryMark);
    if (suffix == fileName.size())
        return false;
    for (size_t i = suffix; i < fileName.size(); ++i) {
        auto c = static_cast<unsigned char>(fileName[i]);
        if (!std::isalnum(c) && c != '-')
            return false;
    }
    return true;
}

int removeLeftoverTemporaryFiles(const std::string& folder) {
    return removeRegularFilesNamed(folder, isLeftoverTemporaryFile);
}

int removeRegularFilesNamed(const std::string& folder,
                            const std::function<bool(const std::string&)>& matches) {
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return 0;
    // Checks and removals go through the open folder's descriptor, so they stay in this folder
    // even if its path is renamed meanwhile.
    int fd = ::dirfd(dir);
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (!matches(entry->d_name))
            continue;
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link count as a link, not as its target, so it fails the
        // regular-file test and stays.
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(fd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

std::string keepFileAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        struct stat info;
        // lstat also sees a dangling link as taken; stat would report that name as free.
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : "";
    }
    errno = EEXIST;
    return "";
}

std::string readSmallFile(const std::string& path, size_t maxBytes, bool followLinks,
                          std::string& text, bool& exists) {
    exists = false;
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging before fstat can reject
    // it, and O_NOCTTY keeps a terminal from becoming the controlling one.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return errno == ENOENT ? "" : std::string("cannot be read (") + std::strerror(errno) + ")";
    exists = true;
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (!S_ISREG(info.st_mode))
        problem = "is not a regular file";
    char buffer[4096];
    // Appends to `text`, whose present size counts towards the limit, so pass it in empty. The
    // limit is tested on bytes really read, not on the size fstat gave, so a growing file is
    // caught as well. After a failure `text` may hold the part read so far.
    while (problem.empty()) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            problem = std::string("cannot be read (") + std::strerror(errno) + ")";
        else if (text.size() + static_cast<size_t>(n) > maxBytes)
            problem = "is larger than " + std::to_string(maxBytes) + " bytes";
        else
            text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return problem;
}

}  // namespace engine
