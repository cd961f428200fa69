#include "share/FavExport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/storage/FileSystem.h"
#include "share/FavManager.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMaxNumber = 9999;  // pictures of one day with one name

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
        if (line.rfind(key, 0) != 0 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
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

bool writeAll(int fd, const std::vector<char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// Opens the first free "Cupcake Kitchen <date> <n>.png" exclusively.
int openNewFile(const std::string& folder, std::string& path) {
    std::string stem = folder + "/Cupcake Kitchen " + today() + " ";
    for (int n = 1; n <= kMaxNumber; ++n) {
        path = stem + std::to_string(n) + ".png";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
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

std::string exportPicture(const std::string& source, const std::string& folder) {
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        engine::log("FavExport: cannot read %s", source.c_str());
        return {};
    }
    std::error_code error;
    fs::create_directories(folder, error);
    std::string path;
    int fd = folder.empty() || bytes.empty() ? -1 : openNewFile(folder, path);
    if (fd < 0) {
        engine::log("FavExport: cannot write %s into '%s': %s", source.c_str(), folder.c_str(),
                    std::strerror(errno));
        return {};
    }
    bool written = writeAll(fd, bytes);
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        engine::log("FavExport: writing %s failed", path.c_str());
        return {};
    }
    return path;
}

int exportAllFavorites() {
    FavManager* favorites = FavManager::getInstance();
    favorites->getAllFavImage();
    engine::Array* names = favorites->getFavArray();
    std::string folder = picturesFolder();
    const std::string& data = engine::FileSystem::getInstance().getWritablePath();
    int copied = 0;
    for (size_t i = 0; names && i < names->count(); ++i) {
        auto* name = dynamic_cast<engine::String*>(names->objectAtIndex(i));
        if (name && !exportPicture(data + name->value(), folder).empty())
            ++copied;
    }
    return copied;
}

}  // namespace FavExport
