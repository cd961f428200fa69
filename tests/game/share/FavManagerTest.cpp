/*
 * Checks how favorites are numbered, saved and listed when files, settings or the disk are not as
 * expected. The tests prepare a data folder and a stored counter, add a small canvas as a favorite
 * and compare the listing, the counter and the files. A save finishes at a later frame and reports
 * through a callback, so tests that need its result run frames until it arrives. The next number
 * lies past both the counter and the highest picture present, and it is this rule that keeps old
 * pictures from being overwritten when the settings are lost.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/scene/RenderTarget.h"
#include "engine/storage/Settings.h"
#include "share/FavManager.h"
#include "tests/support/game/GameFixture.h"
#include "tests/support/LogCapture.h"

class FavManagerTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        FavManager::getInstance()->init();
        // The extra reference keeps the canvas alive over the frames that a save needs. TearDown
        // gives it back.
        canvas_ = engine::RenderTarget::create(8, 8);
        canvas_->retain();
    }
    void TearDown() override {
        canvas_->release();
        GameFixture::TearDown();
    }
    // Scans the folder first, since the array holds what the last scan found. The cast relies on
    // the array holding engine strings only.
    std::vector<std::string> listed() {
        FavManager::getInstance()->getAllFavImage();
        std::vector<std::string> names;
        for (engine::Ref* name : *FavManager::getInstance()->getFavArray()) {
            names.push_back(static_cast<engine::String*>(name)->value());
        }
        return names;
    }
    // The three bytes are no real picture, so listing goes by name alone, and they let a test see
    // whether a file was overwritten.
    void touchFile(const std::string& name) { std::ofstream(dataDir() + name) << "png"; }
    std::string contents(const std::string& name) {
        std::ifstream file(dataDir() + name);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Replaces the settings file with `json` and reads it again, as a restart would.
    void writeSettings(const std::string& json) {
        // The temporary stream is closed at the end of this statement, so the reload reads the
        // complete file.
        std::ofstream(dataDir() + engine::Settings::kFileName) << json;
        settings()->reload();
    }
    // Adds the canvas as a favorite and returns what the store reported (at a later frame).
    std::optional<bool> add() {
        // Stays empty if no report came while waiting, which a test can tell apart from a reported
        // failure.
        std::optional<bool> result;
        FavManager::getInstance()->addFavImage(canvas_, [&result](bool saved) { result = saved; });
        waitUntil([&result] { return result.has_value(); });
        return result;
    }
    engine::Settings* settings() { return engine::Settings::getInstance(); }

    engine::RenderTarget* canvas_ = nullptr;
};

TEST_F(FavManagerTest, TheFirstFavoriteIsNumberZeroAndCountsOnceItIsWritten) {
    // The launch flags change as soon as the favorite is added, but the file, the counter and the
    // report follow only once the picture is written.
    std::optional<bool> result;
    FavManager::getInstance()->addFavImage(canvas_, [&result](bool saved) { result = saved; });
    EXPECT_TRUE(settings()->getBoolForKey("everLaunch"));
    EXPECT_TRUE(settings()->getBoolForKey("firstLaunch"));
    EXPECT_TRUE(listed().empty());  // same frame: not written yet
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 0);
    ASSERT_TRUE(waitUntil([&result] { return result.has_value(); }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 1);
    EXPECT_EQ(listed(), std::vector<std::string>{"favImage_0.png"});

    // Two in one frame: each gets its own number, though neither file exists yet.
    int reported = 0;
    FavManager::getInstance()->addFavImage(canvas_, [&reported](bool) { ++reported; });
    FavManager::getInstance()->addFavImage(canvas_, [&reported](bool) { ++reported; });
    // Only the very first favorite leaves this flag set; a later one clears it at once.
    EXPECT_FALSE(settings()->getBoolForKey("firstLaunch"));
    ASSERT_TRUE(waitUntil([&reported] { return reported == 2; }));
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_0.png", "favImage_1.png",
                                                  "favImage_2.png"}));
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 3);
}

// The counter says 5 but picture 12 exists, so the next number is 13 and the counter then becomes
// 14.
TEST_F(FavManagerTest, TheListIsThePicturesPresentAndNumbersAreNeverReused) {
    settings()->setBoolForKey("everLaunch", true);
    settings()->setIntegerForKey("fileNumber", 5);
    touchFile("favImage_1.png");
    touchFile("favImage_3.png");
    touchFile("favImage_12.png");  // beyond the counter (written after settings were lost)
    // Near misses that must not be listed: a leading zero, a minus sign, a letter, a temporary
    // file's ending, a number too large for an int and another prefix.
    for (const char* other : {"favImage_01.png", "favImage_-2.png", "favImage_x.png",
                              "favImage_4.png.tmp-1-0", "favImage_99999999999.png", "other.png"})
        touchFile(other);
    // A folder with a fitting name is no picture. It is not listed, and its 20 does not push the
    // next number to 21.
    std::filesystem::create_directory(dataDir() + "favImage_20.png");
    // The return value is the stored counter, not how many pictures are listed, which is 3 here.
    EXPECT_EQ(FavManager::getInstance()->getAllFavImage(), 5);
    // The order is by number. Sorted as text, 12 would come before 3.
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"favImage_1.png", "favImage_3.png", "favImage_12.png"}));

    EXPECT_EQ(add(), true);
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_1.png", "favImage_3.png",
                                                  "favImage_12.png", "favImage_13.png"}));
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 14);

    // Deleting the newest does not bring its number back.
    std::filesystem::remove(dataDir() + "favImage_13.png");
    // Picture 13 is gone, but the counter of 14 remembers that its number was used.
    EXPECT_EQ(add(), true);
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_14.png"));
}

// With the counter lost, counting from 0 would write over the first picture. The files present
// push the new one to 2 and the counter to 3.
TEST_F(FavManagerTest, LostSettingsNeverLeadToAnOverwrite) {
    touchFile("favImage_0.png");
    touchFile("favImage_1.png");
    writeSettings("{ this is not json");  // kept aside; the store starts empty
    EXPECT_EQ(add(), true);
    EXPECT_EQ(contents("favImage_0.png"), "png");
    EXPECT_EQ(contents("favImage_1.png"), "png");
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_2.png"));
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 3);
}

// Whatever the damage, the counter reads as 0 and picture 6 makes 7 the next number.
TEST_F(FavManagerTest, ADamagedCounterCountsFromThePicturesPresent) {
    touchFile("favImage_6.png");
    for (const char* damaged : {"-5", "2.5", "\"3\"", "[1]", "null", "1e300"}) {
        SCOPED_TRACE(damaged);
        testsupport::LogCapture log;
        writeSettings(std::string("{\"everLaunch\": true, \"fileNumber\": ") + damaged + "}");
        EXPECT_EQ(FavManager::getInstance()->getAllFavImage(), 0);
        EXPECT_EQ(listed(), std::vector<std::string>{"favImage_6.png"});
        EXPECT_EQ(FavManager::getInstance()->nextNumber(), 7);
        // A counter of the wrong kind makes the whole store damaged (kept aside, started
        // empty); a number out of range is the favorites' own finding.
        EXPECT_GT(log.count("damaged") + log.count("kept it as"), 0);
    }
}

// The listing has to go by the files in the folder, as trying each number up to the counter would
// mean two billion lookups.
TEST_F(FavManagerTest, AHugeCounterListsAtOnceAndTheNumbersEndWithoutOverflow) {
    writeSettings("{\"everLaunch\": true, \"fileNumber\": 2000000000}");
    touchFile("favImage_2.png");
    EXPECT_EQ(FavManager::getInstance()->getAllFavImage(), 2000000000);
    EXPECT_EQ(listed(), std::vector<std::string>{"favImage_2.png"});

    // 2147483646 is the last number that can be given out, because the counter must still be able
    // to hold the one after it.
    settings()->setIntegerForKey("fileNumber", INT_MAX - 1);
    EXPECT_EQ(add(), true);
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "favImage_2147483646.png"));
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), INT_MAX);
    // From here there is no next number, so an add reports false and leaves the counter and the
    // files as they are.
    EXPECT_EQ(FavManager::getInstance()->nextNumber(), std::nullopt);
    EXPECT_EQ(add(), false);  // the numbers have run out: nothing written, nothing wraps
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), INT_MAX);
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_2.png", "favImage_2147483646.png"}));
}

TEST_F(FavManagerTest, AFailedSaveIsReportedAndLeavesTheCounterAlone) {
    settings()->setBoolForKey("everLaunch", true);
    settings()->setIntegerForKey("fileNumber", 4);
    // Removing the whole folder makes the save fail, and the listing must then be empty instead of
    // throwing.
    std::filesystem::remove_all(dataDir());  // the folder is gone: nothing can be written
    EXPECT_EQ(add(), false);
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 4);
    EXPECT_TRUE(listed().empty());

    std::filesystem::create_directories(dataDir());
    EXPECT_EQ(add(), true);  // the failed number was never used: it is free again
    EXPECT_EQ(listed(), std::vector<std::string>{"favImage_4.png"});
}

// A value of the wrong type spoils the whole settings file, not just its key. The file is kept
// under a new name and the store starts empty, so the text "3" is not read as a number and the
// count is 0.
TEST_F(FavManagerTest, ACounterStoredAsTextDamagesTheSettingsAndCountsFromZero) {
    std::ofstream(dataDir() + engine::Settings::kFileName) << R"({"fileNumber": "3"})";
    settings()->reload();
    FavManager::getInstance()->init();
    EXPECT_FALSE(settings()->hasKey("fileNumber"));
    // good() is true only if the file could be opened, so this shows that the damaged settings
    // were kept.
    EXPECT_TRUE(std::ifstream(dataDir() + engine::Settings::kFileName + ".corrupt-1").good());
    EXPECT_EQ(FavManager::getInstance()->getAllFavImage(), 0);
}
