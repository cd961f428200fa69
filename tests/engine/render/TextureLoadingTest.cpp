// Loading pictures: the size a file declares is checked before it is decoded,
// and pictures can be decoded off the main thread and delivered at a later frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileSystem.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

// Each test starts with an opaque red 40 x 20 picture at red_ and an empty scene running. SetUp
// writes the file anew, so a test may spoil it.
class TextureLoadingTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        red_ = dataDir() + "red.png";
        // A fatal failure here leaves SetUp, and gtest then skips the test body, so no test runs
        // on a picture that was not written.
        ASSERT_TRUE(testsupport::writePicture(red_, 40, 20, {255, 0, 0, 255}));
        director()->runWithScene(Scene::create());
    }
    TextureCache* cache() { return director()->getTextureCache(); }
    std::string red_;
};

TEST_F(TextureLoadingTest, TheDeclaredSizeIsReadFromPngAndJpegHeaders) {
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(readImageSize(red_), (std::pair<int, int>{40, 20}));
    std::string jpeg = FileSystem::getInstance().fullPathForFilename("start/start bg.jpg");
    RefPtr<Texture> decoded(Texture::createWithImageFile(jpeg));
    ASSERT_NE(decoded.get(), nullptr);
    EXPECT_EQ(readImageSize(jpeg),
              (std::pair<int, int>{decoded->getPixelsWide(), decoded->getPixelsHigh()}));
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line reads it.
    std::ofstream(dataDir() + "text.png") << "not a picture at all";
    EXPECT_EQ(readImageSize(dataDir() + "text.png"), std::nullopt);
    // Starts as a JPEG does and ends before the segment that would state the size, so the reader
    // meets the end of the file while still looking for it.
    std::ofstream(dataDir() + "cut.jpg", std::ios::binary) << "\xFF\xD8\xFF\xE0\x00";
    EXPECT_EQ(readImageSize(dataDir() + "cut.jpg"), std::nullopt);
    EXPECT_EQ(readImageSize(dataDir() + "missing.png"), std::nullopt);
}

TEST_F(TextureLoadingTest, APictureBeyondTheLimitsIsNotDecoded) {
    struct Case {
        ImageLimits limits;
        bool decoded;
    };
    // Each row sets one limit to the picture's own value or one below it and leaves the other
    // roomy, so a failing row points at one check. Both limits are inclusive.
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
    // The second request comes while the first is still under way. It joins that load instead of
    // starting another, yet both callbacks are kept and run.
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
    // On a hit the callback runs before addImageAsync returns. Callers therefore have to cope with
    // both timings: what the callback uses must be ready before the call.
    cache()->addImageAsync(red_, [&](Texture* texture) { again = texture; });
    EXPECT_EQ(again, arrived[0]);  // cached: at once
}

TEST_F(TextureLoadingTest, RunsThatAreNotRealTimeGetEachPictureAtTheNextFrame) {
    // With this set, a frame waits for decodes still running, so one frame() is enough however
    // fast or slow the decoding is.
    cache()->setWaitsForDecodes(true);
    Texture* arrived = nullptr;
    cache()->addImageAsync(red_, [&](Texture* texture) { arrived = texture; });
    EXPECT_EQ(arrived, nullptr);
    frame();
    EXPECT_NE(arrived, nullptr);
    cache()->setWaitsForDecodes(false);
}

// Four pictures of 0.4 Mpx decoded together: two fit one frame's upload budget
// (1 Mpx), the other two wait for the next frame, in the order they were asked for.
TEST_F(TextureLoadingTest, PicturesThatArriveTogetherAreUploadedOverSeveralFrames) {
    // Waiting makes all four decodes ready at the first frame, which leaves the upload budget as
    // the thing that spreads them out.
    cache()->setWaitsForDecodes(true);
    std::vector<int> arrived;
    for (int i = 0; i < 4; ++i) {
        std::string path = dataDir() + "big" + std::to_string(i) + ".png";
        // 800 x 500 is 400,000 pixels: two make 800,000, and a third would bring the frame to
        // 1,200,000.
        ASSERT_TRUE(testsupport::writePicture(path, 800, 500, {0, 0, 255, 255}));
        // The index is captured by value because the callback runs in frame(), after the loop
        // variable is gone.
        cache()->addImageAsync(path, [&arrived, i](Texture* texture) {
            EXPECT_NE(texture, nullptr);
            arrived.push_back(i);
        });
    }
    frame();
    EXPECT_EQ(arrived, (std::vector<int>{0, 1}));
    // A picture that is decoded but not yet uploaded still counts as pending.
    EXPECT_EQ(cache()->pendingImageCount(), 2u);
    frame();
    EXPECT_EQ(arrived, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(cache()->pendingImageCount(), 0u);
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

    // The file exists and opens with the PNG signature, so unlike the missing one there is
    // something to decode, and the test has to wait for the answer.
    std::ofstream(dataDir() + "damaged.png") << "\x89PNG\r\n\x1a\n but nothing after";
    bool damagedArrived = false;
    // A value that is neither null nor a real texture, and is never dereferenced: finding null
    // afterwards shows that the callback stored it.
    Texture* damaged = reinterpret_cast<Texture*>(1);
    cache()->addImageAsync(dataDir() + "damaged.png", [&](Texture* texture) {
        damagedArrived = true;
        damaged = texture;
    });
    ASSERT_TRUE(waitForPictures());
    ASSERT_TRUE(damagedArrived);
    EXPECT_EQ(damaged, nullptr);
    EXPECT_EQ(log.count("damaged.png"), 1);
    // Failed loads leave no entry behind, not even a null one.
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(TextureLoadingTest, PicturesLoadedTogetherAreCachedAsOneByOneWouldBe) {
    std::vector<std::string> names = {red_, "start/start bg.jpg", red_};
    // Widths of 8 to 13 tell the six pictures apart, so a texture stored under the wrong name
    // would show below.
    for (int i = 0; i < 6; ++i) {
        std::string path = dataDir() + "tone" + std::to_string(i) + ".png";
        ASSERT_TRUE(
            testsupport::writePicture(path, 8 + i, 4, {0, 0, static_cast<uint8_t>(i), 255}));
        names.push_back(path);
    }
    std::ofstream(dataDir() + "damaged.png") << "not a picture at all";
    names.push_back(dataDir() + "damaged.png");
    names.push_back("no/such/picture.png");
    // The reference keeps this texture alive, so its address cannot be reused, and comparing
    // pointers later proves it is the same object.
    RefPtr<Texture> kept(cache()->addImage(red_));  // already cached: kept as it is

    testsupport::LogCapture logs;
    cache()->addImages(names);
    EXPECT_EQ(cache()->count(), 8u);  // red, the background and the six tones
    // The failures are told once, by the load that asks for them.
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(cache()->addImage(dataDir() + "damaged.png"), nullptr);
    EXPECT_EQ(cache()->addImage("no/such/picture.png"), nullptr);
    EXPECT_EQ(logs.count("damaged.png"), 1);
    EXPECT_EQ(logs.count("no/such/picture.png"), 1);
    EXPECT_EQ(cache()->getTextureForKey(red_), kept.get());
    for (int i = 0; i < 6; ++i) {
        Texture* tone = cache()->getTextureForKey(dataDir() + "tone" + std::to_string(i) + ".png");
        ASSERT_NE(tone, nullptr);
        EXPECT_EQ(tone->getPixelsWide(), 8 + i);
        EXPECT_EQ(cache()->addImage(dataDir() + "tone" + std::to_string(i) + ".png"), tone);
    }
    // The picture was asked for by its relative name, but the cache files it under the full path,
    // so the lookup needs that.
    std::string jpeg = FileSystem::getInstance().fullPathForFilename("start/start bg.jpg");
    EXPECT_EQ(cache()->getTextureForKey(jpeg)->getPixelsHigh(), readImageSize(jpeg)->second);
}

TEST_F(TextureLoadingTest, PaletteTrueColourAndJpegPicturesDecodeToPremultipliedRgba) {
    // Two pixels, red then blue, through a palette.
    const unsigned char palette[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3,
        0xfc, 0x8f, 0xb8, 0x00, 0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00,
        0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x08,
        0xd7, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0x27, 0x02, 0x91, 0xee, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // Binary mode keeps bytes that equal a line end from being translated on platforms that do so.
    std::ofstream(dataDir() + "palette.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(palette), sizeof palette);
    DecodedImage indexed = decodeImageFile(dataDir() + "palette.png", Texture::imageLimits());
    ASSERT_TRUE(indexed.ok()) << indexed.error;
    EXPECT_EQ(indexed.pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));

    ASSERT_TRUE(testsupport::writePicture(dataDir() + "glass.png", 3, 2, {200, 100, 0, 128}));
    DecodedImage glass = decodeImageFile(dataDir() + "glass.png", Texture::imageLimits());
    ASSERT_TRUE(glass.ok()) << glass.error;
    ASSERT_EQ(glass.pixels.size(), 3u * 2 * 4);
    // Colours are multiplied by alpha: 200 x 128 / 255 is about 100 and 100 x 128 / 255 about 50,
    // while alpha stays 128. Comparing the last pixel also shows that the rows were filled to the
    // end.
    EXPECT_EQ((std::vector<uint8_t>(glass.pixels.end() - 4, glass.pixels.end())),
              (std::vector<uint8_t>{100, 50, 0, 128}));

    std::string jpeg = FileSystem::getInstance().fullPathForFilename("start/start bg.jpg");
    DecodedImage photo = decodeImageFile(jpeg, Texture::imageLimits());
    ASSERT_TRUE(photo.ok()) << photo.error;
    // Steps from one alpha byte to the next. The assertion is fatal, so a bad picture gives one
    // message, not one for each pixel.
    for (size_t i = 3; i < photo.pixels.size(); i += 4)
        ASSERT_EQ(photo.pixels[i], 255) << "pixel " << i / 4;
}

// Two pictures made of one file on the worker, of 0.6 and 0.5 Mpx: one a frame,
// within the upload budget, and the callback once both are there. Each keeps
// the size in points of the file, and a sprite shows it at that size.
TEST_F(TextureLoadingTest, PreparedPicturesAreUploadedWithinTheBudgetAndShownAtTheirPointSize) {
    cache()->setWaitsForDecodes(true);
    std::string path = dataDir() + "wide.png";
    // 600,000 and 500,000 pixels add up to 1,100,000, just over a frame's budget, so the second
    // has to wait.
    ASSERT_TRUE(testsupport::writePicture(path, 1000, 600, {0, 0, 255, 255}));
    std::vector<RefPtr<Texture>> arrived;
    bool called = false;
    cache()->addPreparedImagesAsync(
        path,
        [](const DecodedImage& image) {
            DecodedImage smaller = image;  // the file's pixels, and fewer rows of them
            smaller.height = 500;
            // Keeps the first 500 rows, 1000 x 500 x 4 = 2,000,000 bytes of 2,400,000. The height
            // and the pixel data have to agree, so both change together.
            smaller.pixels.resize(static_cast<size_t>(image.width) * smaller.height * 4);
            // The size in points stays that of the file, 1000 x 600, although only 500 rows are
            // left. The content size is taken from it.
            smaller.pointWidth = image.width;
            smaller.pointHeight = image.height;
            return std::vector<DecodedImage>{image, smaller};
        },
        [&](std::vector<RefPtr<Texture>> textures) {
            called = true;
            arrived = std::move(textures);
        });
    EXPECT_EQ(cache()->pendingImageCount(), 1u);
    frame();
    EXPECT_FALSE(called);  // one of the two uploaded
    frame();
    ASSERT_TRUE(called);
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(arrived[1]->getPixelsHigh(), 500);
    EXPECT_EQ(arrived[1]->getContentSize(), Size(1000, 600));
    EXPECT_EQ(cache()->pendingImageCount(), 0u);
    EXPECT_EQ(cache()->count(), 0u);  // the caller's, not cached
    cache()->setWaitsForDecodes(false);

    Sprite* sprite = Sprite::createWithTexture(arrived[1].get());
    EXPECT_EQ(sprite->getContentSize(), Size(1000, 600));
    // At half scale the sprite covers 500 x 300 around (320, 480). The first two points lie 2
    // inside opposite corners, the third 2 beyond the right side. Sized by its 500 pixel rows it
    // would be 250 high, and the first two would miss it.
    sprite->setScale(0.5f);
    sprite->setPosition(320, 480);
    director()->getRunningScene()->addChild(sprite);
    EXPECT_EQ(pixelAt(320 - 248, 480 + 148), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(320 + 248, 480 - 148), (Color4B{0, 0, 255, 255}));
    EXPECT_NE(pixelAt(320 + 252, 480), (Color4B{0, 0, 255, 255}));
}

TEST_F(TextureLoadingTest, APreparedLoadOfADamagedFileGivesNoTexturesAndALogLine) {
    testsupport::LogCapture log;
    std::ofstream(dataDir() + "damaged.png") << "\x89PNG\r\n\x1a\n but nothing after";
    bool called = false;
    bool prepared = false;
    // A failure still ends in the callback, with an empty vector, so the caller is not left
    // waiting.
    cache()->addPreparedImagesAsync(
        dataDir() + "damaged.png",
        [&prepared](const DecodedImage& image) {
            prepared = true;  // never for a picture that did not decode
            return std::vector<DecodedImage>{image};
        },
        [&](std::vector<RefPtr<Texture>> textures) {
            called = true;
            EXPECT_TRUE(textures.empty());
        });
    ASSERT_TRUE(waitForPictures());
    EXPECT_TRUE(called);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(log.count("damaged.png"), 1);
}

TEST_F(TextureLoadingTest, TexturesKnowTheVisibleTexelsOfThePixelsTheyWereMadeFrom) {
    cache()->setWaitsForDecodes(true);
    RefPtr<Texture> loaded;
    cache()->addImageAsync(red_, [&](Texture* texture) { loaded = texture; });
    // A preparation that changes the pixels after the decode: the box is the new pixels'.
    std::vector<RefPtr<Texture>> prepared;
    cache()->addPreparedImagesAsync(
        red_,
        [](const DecodedImage& image) {
            DecodedImage cleared = image;
            // Clears the left 30 of 40 texels in every row, 120 bytes from each row's start. What
            // is left begins at column 30 and is 10 wide.
            for (int y = 0; y < image.height; ++y)
                std::fill_n(cleared.pixels.begin() + (static_cast<ptrdiff_t>(y) * image.width * 4),
                            30 * 4, uint8_t{0});
            return std::vector<DecodedImage>{cleared};
        },
        [&](std::vector<RefPtr<Texture>> textures) { prepared = std::move(textures); });
    frame();
    frame();
    cache()->setWaitsForDecodes(false);
    ASSERT_TRUE(loaded && loaded->getVisibleTexels());
    PixelBox whole = *loaded->getVisibleTexels();
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.width, 40);
    EXPECT_EQ(whole.height, 20);
    ASSERT_EQ(prepared.size(), 1u);
    ASSERT_TRUE(prepared[0]->getVisibleTexels());
    EXPECT_EQ(prepared[0]->getVisibleTexels()->x, 30);
    EXPECT_EQ(prepared[0]->getVisibleTexels()->width, 10);
}
