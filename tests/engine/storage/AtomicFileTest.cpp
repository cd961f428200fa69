#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fsys = std::filesystem;

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string folder = testsupport::makeTempFolder("atomic-file");
        ASSERT_FALSE(folder.empty());
        folder_ = folder + "/";
    }
    void TearDown() override { fsys::remove_all(folder_); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fsys::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder_;
};

TEST_F(AtomicFileTest, WritesTheWholeFileWithItsModeAndNothingElse) {
    std::string text(100000, 'x');
    EXPECT_EQ(writeFileAtomically(folder_ + "a.png", text.data(), text.size()), "");
    EXPECT_EQ(writeFileAtomically(folder_ + "shot.png", "12", 2, 0644), "");
    EXPECT_EQ(contents(folder_ + "a.png"), text);
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.png", "shot.png"}));
    struct stat info {};
    ASSERT_EQ(stat((folder_ + "a.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((folder_ + "shot.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, ALinkPlantedAtThePathIsReplacedNotWrittenThrough) {
    put(folder_ + "elsewhere", "keep me");
    fsys::create_symlink(folder_ + "elsewhere", folder_ + "favImage_0.png");
    EXPECT_EQ(writeFileAtomically(folder_ + "favImage_0.png", "new", 3), "");
    EXPECT_EQ(contents(folder_ + "elsewhere"), "keep me");
    EXPECT_FALSE(fsys::is_symlink(folder_ + "favImage_0.png"));
    EXPECT_EQ(contents(folder_ + "favImage_0.png"), "new");
}

TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
    put(folder_ + "fav.png", "old");
    fsys::create_directories(folder_ + "taken/inside");  // a folder where the file should go
    std::string big(64 * 1024, 'x');
    struct Case {
        const char* name;
        std::string path;
        const char* step;
    };
    for (const Case& c : {Case{"missing folder", folder_ + "none/fav.png", "create"},
                          Case{"full disk", folder_ + "fav.png", "write"},
                          Case{"folder in the way", folder_ + "taken", "rename"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        {
            testsupport::FileSizeLimit limit(std::string(c.step) == "write" ? 1000 : RLIM_INFINITY);
            error = writeFileAtomically(c.path, big.data(), big.size());
        }
        EXPECT_EQ(error.rfind(c.step, 0), 0u) << error;
        EXPECT_EQ(contents(folder_ + "fav.png"), "old");
        EXPECT_EQ(entries(), (std::vector<std::string>{"fav.png", "taken"}));
    }
}

TEST_F(AtomicFileTest, SettingTheDataFolderRemovesOnlyLeftoverTemporaryFiles) {
    struct Case {
        const char* name;
        bool leftover;
    };
    for (Case c :
         {Case{"favImage_3.png.tmp-a1B2c3", true}, Case{"settings.json.tmp-XyZ012", true},
          Case{"favImage_1.png.tmp-4242-7", true}, Case{"favImage_1.png", false},
          Case{".tmp-abcdef", false}, Case{"notes.tmp-", false}, Case{"photo.tmp-1.png", false}}) {
        EXPECT_EQ(isLeftoverTemporaryFile(c.name), c.leftover) << c.name;
        put(folder_ + c.name, "x");
    }
    // Only regular files go: not a link that looks like one (nor what it points to), nor a folder.
    put(folder_ + "../atomic-outside", "outside");
    fsys::create_symlink(folder_ + "../atomic-outside", folder_ + "link.png.tmp-abcdef");
    fsys::create_directory(folder_ + "folder.tmp-abcdef");

    FileSystem::getInstance().setWritablePath(folder_);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{".tmp-abcdef", "favImage_1.png", "folder.tmp-abcdef",
                                        "link.png.tmp-abcdef", "notes.tmp-", "photo.tmp-1.png"}));
    EXPECT_EQ(contents(folder_ + "../atomic-outside"), "outside");
    fsys::remove(folder_ + "../atomic-outside");
}
