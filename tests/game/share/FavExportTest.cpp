#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/AudioController.h"
#include "app/GameMaster.h"
#include "app/VisibleRect.h"
#include "engine/storage/Settings.h"
#include "share/FavLayer.h"
#include "share/FavManager.h"
#include "share/ScaleScrollView.h"
#include "tests/game/ui/GateFixture.h"
#include "tests/support/ScopedHome.h"

using namespace engine;
namespace fs = std::filesystem;

// The gallery with two favorites; the Pictures folder is a fresh one under the test's home.
class FavExportTest : public GateFixture {
  protected:
    void SetUp() override {
        GateFixture::SetUp();
        home_.emplace(dataDir() + "home");
        VisibleRect::setupVisibleRect({640, 960}, {640, 960});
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
    void TearDown() override {
        home_.reset();
        GateFixture::TearDown();
    }
    std::vector<fs::path> exported() const {
        std::vector<fs::path> files;
        if (fs::is_directory(home_->path() + "/Pictures"))
            for (const auto& entry : fs::directory_iterator(home_->path() + "/Pictures"))
                files.push_back(entry.path());
        return files;
    }
    std::string bytes(const fs::path& path) const {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    FavLayer* gallery_ = nullptr;
    std::optional<testsupport::ScopedHome> home_;
};

TEST_F(FavExportTest, TheSelectedFavoriteIsSavedWholeIntoPicturesOnlyThroughTheGate) {
    tapNode(gallery_->getChildByTag(FavLayer::kExportBtnTag));
    ASSERT_NE(gate(), nullptr);
    for (int i = 0; i < ParentalGate::kTries; ++i)
        answerGate(false);
    EXPECT_TRUE(exported().empty()) << "a closed gate saves nothing";

    tapNode(gallery_->getChildByTag(FavLayer::kExportBtnTag));
    answerGate(true);
    std::vector<fs::path> files = exported();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("Cupcake Kitchen ", 0), 0u);
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_EQ(bytes(files[0]), bytes(dataDir() + "favImage_0.png"));  // the full picture
    EXPECT_NE(gallery_->getChildByTag(FavLayer::kExportNoticeTag), nullptr);

    tapNode(gallery_->getChildByTag(FavLayer::kExportBtnTag));
    answerGate(true);
    EXPECT_EQ(exported().size(), 2u) << "a second export never replaces the first";
    step(3.5f);
    EXPECT_EQ(gallery_->getChildByTag(FavLayer::kExportNoticeTag), nullptr);
}
