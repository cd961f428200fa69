/*
 * Runs the atomic write, the atomic copy, the move by link and the leftover clean-up against real
 * files in a temporary folder. The fixture makes that folder before a test and deletes it
 * afterwards. Tests compare file contents and, in most cases, the folder's exact listing, so a
 * stray temporary file fails them. The write and copy calls answer with a string: empty for
 * success, kNameTaken when an existing entry was to be kept, otherwise a text that tells which
 * step failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fsys = std::filesystem;

namespace {

// A file that cannot be opened reads as "", so a match with a non-empty text also proves that the
// file exists.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// caller's next line.
void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class AtomicFileTest : public ::testing::Test {
  protected:
    // The slash added here lets tests append bare names. A failed assertion in SetUp keeps the
    // test body from running.
    void SetUp() override {
        std::string folder = testsupport::makeTempFolder("atomic-file");
        ASSERT_FALSE(folder.empty());
        folder_ = folder + "/";
    }
    void TearDown() override { fsys::remove_all(folder_); }
    // Lists files, links and folders alike, without descending. The iterator's order is
    // unspecified, hence the sort; expected lists must be in byte order, with "." before letters.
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
    // No mode is passed here, and the check below expects 0600 as the default.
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
    // Both this check and the is_symlink one are needed: contents() follows links, so a write
    // through the link would also read back as "new".
    EXPECT_EQ(contents(folder_ + "elsewhere"), "keep me");
    EXPECT_FALSE(fsys::is_symlink(folder_ + "favImage_0.png"));
    EXPECT_EQ(contents(folder_ + "favImage_0.png"), "new");
}

TEST_F(AtomicFileTest, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile) {
    put(folder_ + "fav.png", "old");
    fsys::create_directories(folder_ + "taken/inside");  // a folder where the file should go
    // Far above the 1000-byte limit used below, so the write step cannot finish in the "full disk"
    // case.
    std::string big(64 * 1024, 'x');
    struct Case {
        const char* name;
        std::string path;
        // Serves twice: it selects the case that gets the size limit, and it is the word the error
        // must start with.
        const char* step;
    };
    for (const Case& c : {Case{"missing folder", folder_ + "none/fav.png", "create"},
                          Case{"full disk", folder_ + "fav.png", "write"},
                          Case{"folder in the way", folder_ + "taken", "rename"}}) {
        SCOPED_TRACE(c.name);
        std::string error;
        {
            // The inner block confines the limit to the call, so it is gone before the checks. The
            // cases that should fail at another step get RLIM_INFINITY.
            testsupport::FileSizeLimit limit(std::string(c.step) == "write" ? 1000 : RLIM_INFINITY);
            error = writeFileAtomically(c.path, big.data(), big.size());
        }
        // rfind with position 0 can match only at the start, so 0 means "begins with the step".
        EXPECT_EQ(error.rfind(c.step, 0), 0u) << error;
        EXPECT_EQ(contents(folder_ + "fav.png"), "old");
        EXPECT_EQ(entries(), (std::vector<std::string>{"fav.png", "taken"}));
    }
}

TEST_F(AtomicFileTest, KeepingWhatHasTheNameNeverReplacesIt) {
    put(folder_ + "file.png", "old");
    put(folder_ + "elsewhere", "keep me");
    fsys::create_symlink(folder_ + "elsewhere", folder_ + "link.png");
    fsys::create_directory(folder_ + "folder.png");
    // A file, a link and a folder each count as taken. The link must be refused itself, not
    // followed to "elsewhere".
    for (const char* name : {"file.png", "link.png", "folder.png"}) {
        EXPECT_EQ(writeFileAtomically(folder_ + name, "new", 3, 0600, IfExists::Keep), kNameTaken)
            << name;
    }
    EXPECT_EQ(contents(folder_ + "file.png"), "old");
    EXPECT_EQ(contents(folder_ + "elsewhere"), "keep me");
    EXPECT_TRUE(fsys::is_symlink(folder_ + "link.png"));
    EXPECT_EQ(writeFileAtomically(folder_ + "free.png", "new", 3, 0644, IfExists::Keep), "");
    EXPECT_EQ(contents(folder_ + "free.png"), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"elsewhere", "file.png", "folder.png",
                                                   "free.png", "link.png"}));
}

// The move file systems without a no-replace rename get.
TEST_F(AtomicFileTest, TheMoveByLinkTakesOnlyAFreeName) {
    put(folder_ + "a.tmp-1", "first");
    put(folder_ + "b.tmp-2", "second");
    EXPECT_EQ(moveByLink(folder_ + "a.tmp-1", folder_ + "shot.png"), 0);
    // The result is an errno value, 0 for success. A refused move leaves its source in place, as
    // the listing below shows, so removing it is left to the caller.
    EXPECT_EQ(moveByLink(folder_ + "b.tmp-2", folder_ + "shot.png"), EEXIST);
    EXPECT_EQ(contents(folder_ + "shot.png"), "first");
    EXPECT_EQ(entries(), (std::vector<std::string>{"b.tmp-2", "shot.png"}));
}

TEST_F(AtomicFileTest, OfWritersRacingForOneNameOneTakesItWholeAndTheOthersAreToldItIsTaken) {
    constexpr int kWriters = 4;
    // The results get their full size before any thread starts. Each thread then writes only its
    // own element, so no lock is needed.
    std::vector<std::string> texts, results(kWriters);
    // Each writer has its own letter, 'a' to 'd', so a file mixed from two writers would equal
    // none of the texts.
    for (int i = 0; i < kWriters; ++i)
        texts.push_back(std::string(200000, static_cast<char>('a' + i)));
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        // The index is captured by value because the loop changes it while threads run. Everything
        // else is captured by reference and outlives the joins.
        writers.emplace_back([&, i] {
            results[i] = writeFileAtomically(folder_ + "shot.png", texts[i].data(), texts[i].size(),
                                             0600, IfExists::Keep);
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    int winner = -1;
    for (int i = 0; i < kWriters; ++i) {
        if (results[i].empty()) {
            EXPECT_EQ(winner, -1) << "two writers took the name";
            winner = i;
        } else {
            EXPECT_EQ(results[i], kNameTaken);
        }
    }
    // Fatal, because the winner indexes the texts on the next line.
    ASSERT_NE(winner, -1);
    EXPECT_EQ(contents(folder_ + "shot.png"), texts[winner]);
    EXPECT_EQ(entries(), std::vector<std::string>{"shot.png"});
}

TEST_F(AtomicFileTest, SettingTheDataFolderRemovesOnlyLeftoverTemporaryFiles) {
    struct Case {
        const char* name;
        bool leftover;
    };
    // Something must stand on both sides of ".tmp-", and "1.png" is no valid ending. The same
    // names become files below, so the name check and the clean-up are tested on one list.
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

    // Setting the path is what triggers the clean-up, so all the entries must exist before it.
    FileSystem::getInstance().setWritablePath(folder_);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{".tmp-abcdef", "favImage_1.png", "folder.tmp-abcdef",
                                        "link.png.tmp-abcdef", "notes.tmp-", "photo.tmp-1.png"}));
    EXPECT_EQ(contents(folder_ + "../atomic-outside"), "outside");
    // This file lies beside the test folder, where TearDown does not reach.
    fsys::remove(folder_ + "../atomic-outside");
}

TEST_F(AtomicFileTest, CopiesAnOpenFileInChunksAndStopsPastItsLimit) {
    // Longer than three chunks, with 123 bytes over, so the copy has to loop and end on a
    // remainder.
    std::string text(3 * kCopyChunk + 123, '\0');
    // The values run 0, 7, 14 and so on modulo 256. As 7 is odd they pass through all 256 byte
    // values, zero included.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 7);
    put(folder_ + "source", text);
    int source = ::open((folder_ + "source").c_str(), O_RDONLY);
    ASSERT_GE(source, 0);
    // A limit equal to the file's length is still allowed.
    EXPECT_EQ(copyFileAtomically(source, folder_ + "copy.png", text.size(), 0644, IfExists::Keep),
              "");
    EXPECT_EQ(contents(folder_ + "copy.png"), text);
    // A file that grew past what it was checked for: the copy stops, and leaves nothing.
    ASSERT_EQ(::lseek(source, 0, SEEK_SET), 0);
    // The limit is one byte below the length, the smallest possible overrun.
    std::string failure = copyFileAtomically(source, folder_ + "big.png", text.size() - 1);
    EXPECT_NE(failure.find("read"), std::string::npos) << failure;
    ::close(source);
    EXPECT_EQ(entries(), (std::vector<std::string>{"copy.png", "source"}));
}
