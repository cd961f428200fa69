#include "share/FavExport.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/storage/AtomicFile.h"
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

// Writes `bytes` as the first free "Cupcake Kitchen <date> <n>.png" in `folder`:
// each name is taken whole or not at all, and one that exists (or that another
// export takes first) is never replaced. Returns the new file's path, or "".
std::string writeNewFile(const std::string& folder, const std::vector<char>& bytes) {
    std::string stem = folder + "/Cupcake Kitchen " + today() + " ";
    for (int n = 1; n <= kMaxNumber; ++n) {
        std::string path = stem + std::to_string(n) + ".png";
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            continue;  // skips taken names without writing; the write below still never replaces
        std::string failure = engine::writeFileAtomically(path, bytes.data(), bytes.size(), 0644,
                                                          engine::IfExists::Keep);
        if (failure.empty())
            return path;
        if (failure != engine::kNameTaken) {
            engine::logWarning("FavExport: writing %s failed: %s", path.c_str(), failure.c_str());
            return {};
        }
    }
    engine::logWarning("FavExport: no free name left in '%s'", folder.c_str());
    return {};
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
        engine::logWarning("FavExport: cannot read %s", source.c_str());
        return {};
    }
    if (folder.empty() || bytes.empty()) {
        engine::logWarning("FavExport: nothing to write from %s into '%s'", source.c_str(),
                           folder.c_str());
        return {};
    }
    std::error_code error;
    fs::create_directories(folder, error);
    return writeNewFile(folder, bytes);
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
