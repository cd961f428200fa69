// Loading pictures: the size a file declares is checked before it is decoded,
// and pictures can be decoded off the main thread and delivered at a later frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

class TextureLoadingTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        red_ = dataDir() + "red.png";
        ASSERT_TRUE(testsupport::writePicture(red_, 40, 20, {255, 0, 0, 255}));
        director()->runWithScene(Scene::create());
    }
    TextureCache* cache() { return director()->getTextureCache(); }
    std::string red_;
};

TEST_F(TextureLoadingTest, TheDeclaredSizeIsReadFromPngAndJpegHeaders) {
    EXPECT_EQ(readImageSize(red_), (std::pair<int, int>{40, 20}));
    std::string jpeg = FileSystem::getInstance().fullPathForFilename("start/start bg.jpg");
    RefPtr<Texture> decoded(Texture::createWithImageFile(jpeg));
    ASSERT_NE(decoded.get(), nullptr);
    EXPECT_EQ(readImageSize(jpeg),
              (std::pair<int, int>{decoded->getPixelsWide(), decoded->getPixelsHigh()}));
    std::ofstream(dataDir() + "text.png") << "not a picture at all";
    EXPECT_EQ(readImageSize(dataDir() + "text.png"), std::nullopt);
    std::ofstream(dataDir() + "cut.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0\x00";
    EXPECT_EQ(readImageSize(dataDir() + "cut.jpg"), std::nullopt);
    EXPECT_EQ(readImageSize(dataDir() + "missing.png"), std::nullopt);
}

TEST_F(TextureLoadingTest, APictureBeyondTheLimitsIsNotDecoded) {
    struct Case {
        ImageLimits limits;
        bool decoded;
    };
    const Case cases[] = {
        {{4096, 800}, true},     // 40 x 20 = 800 pixels: just within
        {{40, 1000000}, true},   // the longer side just within
        {{4096, 799}, false},    // one pixel over the budget
        {{39, 1000000}, false},  // a side over the GPU's largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limits.maxSide) + " " + std::to_string(c.limits.maxPixels));
        DecodedImage image = decodeImageFile(red_, c.limits);
        EXPECT_EQ(image.ok(), c.decoded) << image.error;
        if (c.decoded) {
            EXPECT_EQ(image.width, 40);
            EXPECT_EQ(image.pixels.size(), 40u * 20 * 4);
        }
    }

    ASSERT_TRUE(testsupport::declarePictureSize(
        red_, 20000, 20000));  // a few hundred bytes that would decode to 1.6 GB
    testsupport::LogCapture log;
    EXPECT_EQ(Texture::createWithImageFile(red_), nullptr);
    EXPECT_EQ(log.count("larger than allowed"), 1);
    EXPECT_EQ(cache()->addImage(red_), nullptr);
}

TEST_F(TextureLoadingTest, AnAsynchronousLoadArrivesAtALaterFrameAndIsCached) {
    std::vector<Texture*> arrived;
    cache()->addImageAsync(red_, [&](Texture* texture) { arrived.push_back(texture); });
    cache()->addImageAsync(red_, [&](Texture* texture) { arrived.push_back(texture); });
    EXPECT_TRUE(arrived.empty());  // never within the call
    EXPECT_EQ(cache()->pendingImageCount(), 1u);
    ASSERT_TRUE(waitForPictures());
    ASSERT_EQ(arrived.size(), 2u);
    ASSERT_NE(arrived[0], nullptr);
    EXPECT_EQ(arrived[0], arrived[1]);  // one decode for both
    EXPECT_EQ(arrived[0]->getContentSize(), Size(40, 20));
    EXPECT_EQ(cache()->getTextureForKey(red_), arrived[0]);
    EXPECT_EQ(cache()->pendingImageCount(), 0u);

    Texture* again = nullptr;
    cache()->addImageAsync(red_, [&](Texture* texture) { again = texture; });
    EXPECT_EQ(again, arrived[0]);  // cached: at once
}

TEST_F(TextureLoadingTest, RunsThatAreNotRealTimeGetEachPictureAtTheNextFrame) {
    cache()->setWaitsForDecodes(true);
    Texture* arrived = nullptr;
    cache()->addImageAsync(red_, [&](Texture* texture) { arrived = texture; });
    EXPECT_EQ(arrived, nullptr);
    frame();
    EXPECT_NE(arrived, nullptr);
    cache()->setWaitsForDecodes(false);
}

TEST_F(TextureLoadingTest, AMissingOrDamagedPictureArrivesAsNullWithALogLine) {
    testsupport::LogCapture log;
    bool called = false;
    cache()->addImageAsync(dataDir() + "missing.png", [&](Texture* texture) {
        called = true;
        EXPECT_EQ(texture, nullptr);
    });
    EXPECT_TRUE(called);  // nothing to decode: at once

    std::ofstream(dataDir() + "damaged.png") << "\x89PNG\r\n\x1a\n but nothing after";
    bool damagedArrived = false;
    Texture* damaged = reinterpret_cast<Texture*>(1);
    cache()->addImageAsync(dataDir() + "damaged.png", [&](Texture* texture) {
        damagedArrived = true;
        damaged = texture;
    });
    ASSERT_TRUE(waitForPictures());
    ASSERT_TRUE(damagedArrived);
    EXPECT_EQ(damaged, nullptr);
    EXPECT_EQ(log.count("damaged.png"), 1);
    EXPECT_EQ(cache()->count(), 0u);
}
