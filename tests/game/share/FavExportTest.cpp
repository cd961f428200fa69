/*
 * Checks that a favorite picture is copied into the Pictures folder whole, under a name of its
 * own, or not at all. The first fixture opens the gallery over the home screen and exports through
 * the button and its gate, or calls the exporter straight from several threads. The second works
 * on a bare temporary folder and feeds the copier files it has to refuse, then kills a copy midway
 * to see what the cleanup removes. Both judge the result by listing the folder, so a stray
 * temporary file shows up as well as a finished copy.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "core/AudioController.h"
#include "core/GameMaster.h"
#include "core/VisibleRect.h"
#include "engine/storage/Settings.h"
#include "share/FavExport.h"
#include "share/FavLayer.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "tests/game/platform/GateFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

// The gallery with two favorites; the Pictures folder is a fresh one under the test's home.
class FavExportTest : public GateFixture {
  protected:
    // The home folder is replaced before anything can export, so copies land below the test's data
    // folder. Both pictures and the counter have to exist before the gallery is opened, and the
    // home screen comes first because the gallery is pushed over it.
    void SetUp() override {
        GateFixture::SetUp();
        home_.emplace(dataDir() + "home");
        AudioController::getInstance()->init();
        FavManager::getInstance()->init();
        ASSERT_TRUE(
            testsupport::writePicture(dataDir() + "favImage_0.png", 640, 960, {220, 40, 40, 255}));
        ASSERT_TRUE(
            testsupport::writePicture(dataDir() + "favImage_1.png", 320, 480, {40, 40, 220, 255}));
        Settings::getInstance()->setIntegerForKey("fileNumber", 2);
        GameMaster::getInstance()->goToHomeLayer();
        frame();
        GameMaster::getInstance()->goToFavLayer();
        frame();
        gallery_ = runningLayer<FavLayer>();
        ASSERT_NE(gallery_, nullptr);
    }
    // Ends the replaced home while the data folder it lies in is still the fixture's, then lets
    // the base clean up: the reverse of SetUp.
    void TearDown() override {
        home_.reset();
        GateFixture::TearDown();
    }
    // Lists every entry, temporary files included, in whatever order the directory gives. A folder
    // that does not exist counts as empty, which is the state before the first export.
    std::vector<fs::path> exported() const {
        std::vector<fs::path> files;
        if (fs::is_directory(home_->path() + "/Pictures"))
            for (const auto& entry : fs::directory_iterator(home_->path() + "/Pictures"))
                files.push_back(entry.path());
        return files;
    }
    // Reads in binary so the comparison is byte for byte. A file that cannot be opened reads as an
    // empty string.
    std::string bytes(const fs::path& path) const {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    FavLayer* gallery_ = nullptr;
    std::optional<testsupport::ScopedHome> home_;
};

// Uses up every try with wrong answers first, then passes the gate twice, so the folder goes from
// 0 files to 1 to 2.
TEST_F(FavExportTest, TheSelectedFavoriteIsSavedWholeIntoPicturesOnlyThroughTheGate) {
    tapNode(gallery_->getChildByTag(FavLayer::kExportBtnTag));
    ASSERT_NE(gate(), nullptr);
    for (int i = 0; i < ParentalGate::kTries; ++i)
        answerGate(false);
    EXPECT_TRUE(exported().empty()) << "a closed gate saves nothing";

    // The failed gate is finished, so the button has to be tapped again to get a new one.
    tapNode(gallery_->getChildByTag(FavLayer::kExportBtnTag));
    answerGate(true);
    std::vector<fs::path> files = exported();
    ASSERT_EQ(files.size(), 1u);
    // Searching backwards from position 0 can match only at position 0, which makes this a test
    // for the prefix.
    EXPECT_EQ(files[0].filename().string().rfind("Cupcake Kitchen ", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_EQ(bytes(files[0]), bytes(dataDir() + "favImage_0.png"));  // the full picture
    EXPECT_NE(gallery_->getChildByTag(FavLayer::kExportNoticeTag), nullptr);

    tapNode(gallery_->getChildByTag(FavLayer::kExportBtnTag));
    answerGate(true);
    EXPECT_EQ(exported().size(), 2u) << "a second export never replaces the first";
    // Long enough for the notice to take itself away without a tap.
    step(3.5f);
    EXPECT_EQ(gallery_->getChildByTag(FavLayer::kExportNoticeTag), nullptr);
}

// Two exports at once, with a watcher looking into the folder all the while: every
// exported name it sees already holds the whole picture, no two exports share a name,
// and an export cut off by a full disk leaves nothing behind.
TEST_F(FavExportTest, TheFinalNameAppearsOnlyWhole) {
    // 2 << 20 is 2,097,152 bytes, enough for a copy to take a while under the watcher's eyes. The
    // fixed seed gives the same bytes on each run, and random content makes a cut or mixed copy
    // differ from the source. It is no real picture, so the export must copy bytes without
    // decoding them.
    std::string source = dataDir() + "big.png";
    std::string picture(2 << 20, '\0');
    std::mt19937 random(7);
    for (char& byte : picture)
        byte = static_cast<char>(random());
    std::ofstream(source, std::ios::binary) << picture;
    const std::string folder = home_->path() + "/Pictures";
    // Made before the watcher starts, so that it has a folder to look into from its first round.
    fs::create_directories(folder);

    std::atomic<bool> done{false};
    // Only the watcher writes this set, and the test reads it after joining the watcher, so it
    // needs no lock.
    std::set<std::string> partial;  // "name: size" of each partial file seen
    std::thread watcher([&] {
        while (!done) {
            // Files come and go during the scan. With an error code, a folder that cannot be
            // opened or a file that has vanished by the time its size is asked is passed over
            // instead of throwing.
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                std::string name = entry.path().filename().string();
                // The length is tested first because size() - 4 is unsigned and would wrap around
                // for a shorter name.
                if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
                    continue;  // a temporary file
                std::uintmax_t size = fs::file_size(entry.path(), error);
                if (!error && size != picture.size())
                    partial.insert(name + ": " + std::to_string(size));
            }
        }
    });
    constexpr int kEach = 4;
    std::vector<std::string> paths[2];
    std::vector<std::thread> exporters;
    // The reference names an element of `paths`, which outlives the threads, so each thread
    // appends to a vector of its own and no lock is needed.
    for (auto& mine : paths) {
        exporters.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                mine.push_back(FavExport::exportPicture(source, folder));
        });
    }
    for (std::thread& exporter : exporters)
        exporter.join();
    // Set only after both exporters have ended, so the watcher looks on through every export.
    done = true;
    watcher.join();

    EXPECT_EQ(partial, std::set<std::string>{});
    std::set<std::string> names;
    for (const auto& mine : paths) {
        for (const std::string& path : mine) {
            EXPECT_FALSE(path.empty()) << "an export failed";
            names.insert(path);
        }
    }
    // The set drops duplicates: 2 threads with 4 exports each must leave 8 different paths, and
    // one shared name would leave 7.
    EXPECT_EQ(names.size(), 2u * kEach) << "two exports took one name";
    for (const fs::path& file : exported())
        EXPECT_EQ(bytes(file), picture) << file;

    {
        // Half the picture, 1,048,576 bytes, may be written before the limit stops the copy. The
        // block ends the limit before the checks that follow.
        testsupport::FileSizeLimit limit(picture.size() / 2);
        EXPECT_EQ(FavExport::exportPicture(source, folder), "");
    }
    // Still the 8 files from before. The listing includes temporary files, so a leftover under any
    // name would make it 9.
    EXPECT_EQ(exported().size(), 2u * kEach) << "the cut-off export left a file";
}

// What a copy into Pictures takes and leaves, file by file.
class FavExportFiles : public ::testing::Test {
  protected:
    // Only names the Pictures folder and does not create it, so a test that copies into it also
    // relies on the copier to make it.
    void SetUp() override {
        folder_ = testsupport::makeTempFolder("cupcake-tests/export");
        ASSERT_FALSE(folder_.empty());
        pictures_ = folder_ + "/Pictures";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    // A missing folder gives an empty list rather than an exception. Sorting makes the result
    // independent of directory order.
    std::vector<std::string> namesIn(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string folder_, pictures_;
};

TEST_F(FavExportFiles, AHugeFavoriteIsRefusedBeforeAnythingIsRead) {
    std::string huge = folder_ + "/favImage_1.png";
    {
        std::ofstream file(huge, std::ios::binary);
        file << "\x89PNG\r\n";
    }
    // The suffix makes the shift 64 bits wide; 6 << 30 does not fit an int.
    fs::resize_file(huge, 6ull << 30);  // 6 GB, sparse: nothing on disk
    // ru_maxrss is the peak so far and never falls, so even a buffer freed before the second
    // reading would show. Linux counts it in kB, which puts the bound at 200 MB, far below the 6
    // GB file.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    FavExport::Copy copy = FavExport::copyPicture(huge, pictures_);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(copy.outcome, FavExport::Outcome::Refused);
    EXPECT_NE(copy.why.find("larger than"), std::string::npos) << copy.why;
    EXPECT_EQ(namesIn(pictures_), std::vector<std::string>{});
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "kB of memory grew";
}

// Tries a link, a pipe, an empty file and a missing one. The link's target is itself acceptable,
// as the last line shows, so it is the link that gets refused. A plain blocking open of the pipe
// would hang here, since nobody writes to it.
TEST_F(FavExportFiles, OnlyARegularFileIsCopiedNeverThroughALink) {
    std::string secret = folder_ + "/secret", fifo = folder_ + "/fifo";
    std::ofstream(secret) << "private";
    fs::create_symlink(secret, folder_ + "/link.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(folder_ + "/empty.png");
    for (const char* name : {"link.png", "fifo", "empty.png", "missing.png"}) {
        FavExport::Copy copy = FavExport::copyPicture(folder_ + "/" + name, pictures_);
        EXPECT_EQ(copy.outcome, FavExport::Outcome::Refused) << name;
    }
    EXPECT_EQ(namesIn(pictures_), std::vector<std::string>{});
    EXPECT_EQ(FavExport::copyPicture(secret, pictures_).outcome, FavExport::Outcome::Saved);
}

// A copy killed halfway leaves its temporary file in Pictures; the next start
// removes it, and only names of exactly that kind.
TEST_F(FavExportFiles, ACopyKilledHalfwayLeavesNothingAfterTheNextStart) {
    std::string source = folder_ + "/favImage_0.png";
    // 33,554,432 bytes keep each copy busy long enough for the parent to catch its temporary file.
    std::ofstream(source, std::ios::binary) << std::string(32 << 20, 'x');
    fs::create_directories(pictures_);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child copies until it is killed and never leaves this loop, so it cannot run on into
        // the rest of the test.
        while (true)
            FavExport::copyPicture(source, pictures_);
    }
    auto unfinished = [&] {
        for (const std::string& name : namesIn(pictures_))
            if (name.find(".tmp-") != std::string::npos)
                return true;
        return false;
    };
    while (!unfinished())
        std::this_thread::yield();
    // SIGKILL cannot be caught, so the child gets no chance to clean up. Waiting for it makes sure
    // that nothing still writes when the folder is looked at again.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(unfinished());

    // Each of these misses some part of a leftover's name: the game's prefix, the .png before the
    // suffix, or exactly six characters after ".tmp-" at the very end.
    const std::vector<std::string> others = {
        "Cupcake Kitchen 2026-12-30 1.png",                // a finished copy
        "Cupcake Kitchen 2026-12-30 1.png.tmp-AbC12",      // one letter short
        "Cupcake Kitchen 2026-12-30 1.png.tmp-AbC123.jpg",  // more after it
        "My Kitchen 2026-12-30 1.png.tmp-AbC123",           // not ours
        "notes.txt.tmp-AbC123",
    };
    for (const std::string& name : others)
        std::ofstream(pictures_ + "/" + name) << "keep";
    std::ofstream(folder_ + "/target") << "keep";
    // A link whose name does fit the pattern. The checks below accept it removed or kept, but the
    // file it points to must survive.
    fs::create_symlink(folder_ + "/target", pictures_ + "/Cupcake Kitchen 2026-12-30 2.png.tmp-XyZ789");

    EXPECT_GE(FavExport::removeLeftovers(pictures_), 1);
    std::vector<std::string> left = namesIn(pictures_);
    for (const std::string& name : left) {
        bool finished = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        bool kept = std::find(others.begin(), others.end(), name) != others.end();
        EXPECT_TRUE(finished || kept || name.find("XyZ789") != std::string::npos) << name;
    }
    for (const std::string& name : others)
        EXPECT_NE(std::find(left.begin(), left.end(), name), left.end()) << name;
    EXPECT_TRUE(fs::exists(folder_ + "/target")) << "a link is never followed";
}
