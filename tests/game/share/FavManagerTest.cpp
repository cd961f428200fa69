#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/scene/RenderTarget.h"
#include "engine/storage/Settings.h"
#include "share/FavManager.h"
#include "tests/support/HeadlessGame.h"

class FavManagerTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        FavManager::getInstance()->init();
    }
    std::vector<std::string> listed() {
        FavManager::getInstance()->getAllFavImage();
        std::vector<std::string> names;
        for (engine::Ref* name : *FavManager::getInstance()->getFavArray()) {
            names.push_back(static_cast<engine::String*>(name)->value());
        }
        return names;
    }
    void touchFile(const std::string& name) { std::ofstream(dataDir() + name) << "png"; }
    engine::Settings* settings() { return engine::Settings::getInstance(); }
};

TEST_F(FavManagerTest, TheFirstFavoriteIsNumberZeroAndTheFileComesAtTheNextFrame) {
    engine::RenderTarget* canvas = engine::RenderTarget::create(64, 48);
    canvas->retain();
    FavManager::getInstance()->addFavImage(canvas);
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 1);
    EXPECT_TRUE(settings()->getBoolForKey("everLaunch"));
    EXPECT_TRUE(settings()->getBoolForKey("firstLaunch"));
    EXPECT_TRUE(listed().empty());  // same frame: not written yet
    frame();
    EXPECT_EQ(listed(), std::vector<std::string>{"favImage_0.png"});

    FavManager::getInstance()->addFavImage(canvas);
    EXPECT_FALSE(settings()->getBoolForKey("firstLaunch"));
    frame();
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_0.png", "favImage_1.png"}));
    canvas->release();
}

TEST_F(FavManagerTest, TheListSkipsMissingNumbersAndNumbersAreNeverReused) {
    settings()->setBoolForKey("everLaunch", true);
    settings()->setIntegerForKey("fileNumber", 5);
    touchFile("favImage_1.png");
    touchFile("favImage_3.png");
    touchFile("favImage_7.png");  // beyond the counter: not a favorite
    EXPECT_EQ(FavManager::getInstance()->getAllFavImage(), 5);
    EXPECT_EQ(listed(), (std::vector<std::string>{"favImage_1.png", "favImage_3.png"}));

    touchFile("favImage_4.png");
    std::remove((dataDir() + "favImage_4.png").c_str());
    engine::RenderTarget* canvas = engine::RenderTarget::create(8, 8);
    FavManager::getInstance()->addFavImage(canvas);
    frame();
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"favImage_1.png", "favImage_3.png", "favImage_5.png"}));
    EXPECT_EQ(settings()->getIntegerForKey("fileNumber"), 6);
}

TEST_F(FavManagerTest, ACounterStoredAsTextDamagesTheSettingsAndCountsFromZero) {
    std::ofstream(dataDir() + engine::Settings::kFileName) << R"({"fileNumber": "3"})";
    settings()->reload();
    FavManager::getInstance()->init();
    EXPECT_FALSE(settings()->hasKey("fileNumber"));
    EXPECT_TRUE(std::ifstream(dataDir() + engine::Settings::kFileName + ".corrupt-1").good());
    EXPECT_EQ(FavManager::getInstance()->getAllFavImage(), 0);
}
