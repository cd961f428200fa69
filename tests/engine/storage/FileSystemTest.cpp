/*
 * Drives the one shared FileSystem against a throwaway folder tree to pin down how paths are
 * cleaned, looked up and refused. The fixture builds an assets folder, a sibling folder outside it
 * and a writable path before a test, then points the shared instance at them. Because that
 * instance outlives a test, search paths set by one must be cleared before the next. The first
 * test needs no folders, since path cleaning works on text alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/FileSystem.h"
#include "tests/support/TempFolder.h"

using namespace engine;

TEST(FileSystem, NormalizePath) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/./b/../c", "a/c"}, {"a//b/", "a/b"},
        {"../x", ""},          {"a/../../x", ""},
        {"/a/../../b", "/b"},  {"flavor/Brownie/Brownie.png", "flavor/Brownie/Brownie.png"},
    };
    // A ".." with nothing left to remove refuses a relative path: "a/../../x" drops "a", then runs
    // out and gives "". An absolute path stops at the root instead, so "/a/../../b" gives "/b".
    for (const Case& c : cases)
        EXPECT_EQ(normalizePath(c.in), c.out) << c.in;
}

class FileSystemFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = testsupport::makeTempFolder("fs-test");
        std::system(("mkdir -p " + base_ + "/assets/sub " + base_ + "/outside").c_str());
        write(base_ + "/assets/a.txt", "root");
        write(base_ + "/assets/sub/a.txt", "sub");
        write(base_ + "/outside/secret.txt", "secret");
        fs().setAssetRoot(base_ + "/assets");
        fs().setWritablePath(base_ + "/data");
    }
    void TearDown() override {
        fs().setSearchPaths({});
        std::system(("rm -rf " + base_).c_str());
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    static FileSystem& fs() { return FileSystem::getInstance(); }
    std::string base_;
};

TEST_F(FileSystemFolders, SearchPathsComeBeforeTheRoot) {
    EXPECT_EQ(fs().readFile("a.txt").value_or(""), "root");
    // "sub" is taken relative to the asset root, so the same name now finds assets/sub/a.txt
    // first.
    fs().setSearchPaths({"sub"});
    EXPECT_EQ(fs().readFile("a.txt").value_or(""), "sub");
    EXPECT_FALSE(fs().isFileExist("missing.txt"));
}

TEST_F(FileSystemFolders, PathsLeavingTheGameFoldersAreRefused) {
    EXPECT_FALSE(fs().readFile("../outside/secret.txt"));
    EXPECT_FALSE(fs().readFile(base_ + "/outside/secret.txt"));
    // This path begins with the asset root as text, so a prefix test made before resolving ".."
    // would let it through.
    EXPECT_FALSE(fs().readFile(base_ + "/assets/../outside/secret.txt"));
    EXPECT_TRUE(fs().readFile(base_ + "/assets/a.txt"));
    EXPECT_EQ(fs().writablePathFor("../outside/secret.txt"), "");
    EXPECT_FALSE(fs().removeFile(base_ + "/outside/secret.txt"));
    // Looks at the disk directly, because a false result alone would not show that the file
    // survived.
    EXPECT_TRUE(std::ifstream(base_ + "/outside/secret.txt").good());
}

TEST_F(FileSystemFolders, ARelativeWritableDirectoryIsMadeAbsolute) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(base_.c_str()), 0);
    fs().setWritablePath("saves");
    EXPECT_EQ(fs().getWritablePath(), base_ + "/saves/");
    write(fs().writablePathFor("favImage_0.png"), "png");
    EXPECT_TRUE(fs().isFileExist(fs().getWritablePath() + "favImage_0.png"));
    // The working directory belongs to the whole process, so it must be put back before the folder
    // is removed and later tests run.
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(FileSystemFolders, WritableDirectoryIsCreatedPrivateAndUsable) {
    const std::string& folder = fs().getWritablePath();
    EXPECT_EQ(folder, base_ + "/data/");
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // SetUp never makes "data" itself, so both its existence and its owner-only mode come from
    // FileSystem.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::string path = fs().writablePathFor("favImage_1.png");
    write(path, "png");
    EXPECT_TRUE(fs().isFileExist(path));
    EXPECT_TRUE(fs().removeFile(path));
    EXPECT_FALSE(fs().isFileExist(path));
}
