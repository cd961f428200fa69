/*
 * Checks canvases that nodes are drawn into: what lands on them, how they show in the window, and
 * how they are saved as pictures. Drawing goes between begin() and end(), which may nest and may
 * come in the middle of a window frame; the pixels are then read back and compared. Single pixels
 * are addressed with y upwards from the bottom, while blocks of pixels and saved files start with
 * the top row, so several checks convert between the two. Saving is asynchronous: the request
 * returns at once, and a callback brings the result after a later frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "engine/base/RefPtr.h"
#include "engine/render/PixelBox.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pixels.h"

using namespace engine;

class RenderTargetTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        director()->setDrawsEveryFrame(true);  // what a frame of the window costs
        red_ = dataDir() + "red.png";
        // With unequal sides, a swap of width and height would show. A sprite of it centred at (x,
        // y) covers x - 10..x + 10 and y - 5..y + 5.
        ASSERT_TRUE(testsupport::writePicture(red_, 20, 10, {255, 0, 0, 255}));
        scene_ = Scene::create();
        director()->runWithScene(scene_);
        frame();
    }
    Renderer* renderer() const { return director()->getRenderer(); }
    // Files in the data directory.
    std::vector<std::string> dataFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted to compare with fixed lists.
        // Those lists must be alphabetical and include red.png, which SetUp writes.
        std::sort(names.begin(), names.end());
        return names;
    }
    Scene* scene_ = nullptr;
    std::string red_;
};

TEST_F(RenderTargetTest, DrawsNodesWithTheirOwnTransformOnlyInCanvasPoints) {
    RenderTarget* canvas = RenderTarget::create(100, 50);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->readPixel(10, 10), (Color4B{0, 0, 0, 0}));  // transparent at creation

    // The parent's placement must not count: the sprite lands at (30, 20) of the canvas.
    Node* parent = Node::create();
    // If this placement counted, the sprite would land at (300 + 3 x 30, 400 + 3 x 20) = (390,
    // 460), far off the canvas.
    parent->setPosition(300, 400);
    parent->setScale(3);
    scene_->addChild(parent);
    Sprite* sprite = Sprite::create(red_);
    sprite->setPosition(30, 20);  // centred: x 20..40, y 15..25
    parent->addChild(sprite);

    canvas->begin();
    sprite->visit(renderer());
    canvas->end();
    renderer()->flush();
    EXPECT_EQ(canvas->readPixel(21, 16), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas->readPixel(39, 24), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(canvas->readPixel(41, 20), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(canvas->readPixel(30, 26), (Color4B{0, 0, 0, 0}));
    std::vector<uint8_t> rows = canvas->readPixels();  // top row first
    ASSERT_EQ(rows.size(), 100u * 50 * 4);
    // The sprite's top pixel row is y 24, which is row 50 - 1 - 24 = 25 counted from the top. At x
    // 30 that is pixel 25 x 100 + 30 = 2530, byte 10120.
    size_t topOfSprite = ((50 - 1 - 24) * 100 + 30) * 4;
    EXPECT_EQ(rows[topOfSprite], 255);
    EXPECT_EQ(rows[topOfSprite + 3], 255);
}

TEST_F(RenderTargetTest, ReadsABoxOfPixelsCutToTheCanvas) {
    RenderTarget* canvas = RenderTarget::create(100, 50);
    ASSERT_NE(canvas, nullptr);
    Sprite* sprite = Sprite::create(red_);
    sprite->setPosition(90, 45);  // x 80..100, y 40..50: the top-right corner
    canvas->begin();
    sprite->visit(renderer());
    canvas->end();

    // A box over the corner and beyond it: only its part on the canvas, top row first.
    std::vector<uint8_t> box = canvas->readPixels(PixelBox{75, 35, 40, 30});
    // The box spans x 75..115 and y 35..65; cut to 100 x 50 it keeps x 75..100 and y 35..50, so 25
    // x 15 pixels.
    ASSERT_EQ(box.size(), 25u * 15 * 4);
    // Column x of the box is canvas x 75 + x, and row r is canvas y 49 - r. The row length is the
    // cut width 25, not the 40 asked for.
    auto alphaAt = [&box](int x, int row) {
        return box[(static_cast<size_t>(row) * 25 + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(5, 0), 255);                                      // (80, 49)
    EXPECT_EQ(alphaAt(4, 0), 0);                                        // (79, 49)
    EXPECT_EQ(alphaAt(24, 9), 255);                                     // (99, 40)
    EXPECT_EQ(alphaAt(24, 10), 0);                                      // (99, 39)
    EXPECT_TRUE(canvas->readPixels(PixelBox{100, 0, 10, 10}).empty());  // beside the canvas
    EXPECT_TRUE(canvas->readPixels(PixelBox{10, 10, 0, 5}).empty());    // of no size
}

TEST_F(RenderTargetTest, ShowsItsPictureCentredOnItsPositionButNotItsChildren) {
    scene_->addChild(ColorLayer::create({255, 255, 255, 255}));
    RenderTarget* canvas = RenderTarget::create(100, 50);
    canvas->clear(0, 0, 1, 1);
    Sprite* mark = Sprite::create(red_);
    // Covers canvas x 0..20 and y 40..50, which is x 150..170 and y 315..325 in the window once
    // the canvas is placed.
    mark->setPosition(10, 45);  // top-left corner of the canvas
    canvas->begin();
    mark->visit(renderer());
    canvas->end();
    canvas->setPosition(200, 300);  // covers x 150..250, y 275..325
    Sprite* child = Sprite::create(red_);
    child->setPosition(50, 25);
    canvas->addChild(child);  // kept but never drawn
    scene_->addChild(canvas);
    frame();

    EXPECT_EQ(pixelAt(200, 300), (Color4B{0, 0, 255, 255}));  // the child is not drawn
    EXPECT_EQ(pixelAt(152, 322), (Color4B{255, 0, 0, 255}));  // upright: the mark stays on top
    // The same spot mirrored top to bottom. It would be red if the picture were shown upside down.
    EXPECT_EQ(pixelAt(152, 278), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(148, 300), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(252, 300), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(canvas->getBoundingBox(), Rect(150, 275, 100, 50));
    // Node space starts at the lower left corner of the picture, although the position is its
    // centre.
    EXPECT_EQ(canvas->convertToNodeSpace({150, 275}), Vec2(0, 0));
    EXPECT_EQ(canvas->getSprite()->convertToNodeSpace({160, 285}), Vec2(10, 10));
}

// Paints into two nested canvases while the scene is being drawn.
class PaintsWhileDrawn : public Node {
  public:
    // Held by reference so that both canvases outlive the frames and can be read afterwards. The
    // brush has to be set before the first draw.
    RefPtr<RenderTarget> outer = RenderTarget::create(64, 64);
    RefPtr<RenderTarget> inner = RenderTarget::create(32, 32);
    RefPtr<Sprite> brush;

    void draw(Renderer* renderer, const AffineTransform&) override {
        // One brush is moved between visits, so each visit must use the position of that moment.
        // The inner begin and end lie wholly within the outer pair, and ending the inner one has
        // to bring back the outer canvas, not the window.
        outer->begin();
        brush->setPosition(0, 0);
        brush->visit(renderer);
        inner->beginWithClear(0, 0, 1, 1);
        brush->setPosition(10, 10);
        brush->visit(renderer);
        inner->end();
        brush->setPosition(40, 40);  // after the inner canvas: back in the outer one
        brush->visit(renderer);
        outer->end();
    }
};

TEST_F(RenderTargetTest, CanvasesNestInTheMiddleOfAFrameAndTheWindowComesBack) {
    scene_->addChild(ColorLayer::create({0, 255, 0, 255}));
    RefPtr<PaintsWhileDrawn> painter = makeAutoreleased<PaintsWhileDrawn>();
    painter->brush = Sprite::create(red_);
    painter->brush->setAnchorPoint({0, 0});
    scene_->addChild(painter.get());
    Sprite* after = Sprite::create(red_);  // drawn in the window after the canvases
    after->setPosition(600, 900);
    scene_->addChild(after);
    frame();

    EXPECT_EQ(painter->outer->readPixel(5, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(painter->outer->readPixel(45, 45), (Color4B{255, 0, 0, 255}));
    // The inner canvas has red here, from its brush at (10, 10). Red in the outer one would mean
    // that the inner drawing went to the wrong canvas.
    EXPECT_EQ(painter->outer->readPixel(15, 15), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(painter->inner->readPixel(15, 15), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(painter->inner->readPixel(5, 5), (Color4B{0, 0, 255, 255}));
    // The test's own reference keeps the painter alive while it is off the scene, so it can be
    // added again below.
    scene_->removeChild(painter.get());  // so pixelAt draws the window alone
    EXPECT_EQ(pixelAt(5, 5), (Color4B{0, 255, 0, 255}));
    scene_->addChild(painter.get());
    EXPECT_EQ(pixelAt(600, 900), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(5, 5), (Color4B{0, 255, 0, 255}));
    // Far beyond the size of either canvas: the background must still fill the window after the
    // painter has switched targets.
    EXPECT_EQ(pixelAt(635, 955), (Color4B{0, 255, 0, 255}));
}

TEST_F(RenderTargetTest, ClearStoresPremultipliedColour) {
    RenderTarget* canvas = RenderTarget::create(8, 8);
    canvas->clear(1, 0.5f, 0, 0.5f);
    // Colour is multiplied by alpha: red 1 x 0.5 x 255 = 127.5 and green 0.5 x 0.5 x 255 = 63.75.
    // The tolerance of 1 covers the rounding.
    testsupport::expectNear(canvas->readPixel(3, 3), {128, 64, 0, 128}, 1);
}

TEST_F(RenderTargetTest, RefusesSizesItCannotMake) {
    testsupport::LogCapture logs;
    EXPECT_EQ(RenderTarget::create(0, 10), nullptr);
    EXPECT_EQ(RenderTarget::create(10, -1), nullptr);
    // 1048576 pixels wide, refused for its width alone as the height is ordinary.
    EXPECT_EQ(RenderTarget::create(1 << 20, 10), nullptr);
    EXPECT_EQ(logs.count("RenderTarget"), 3);
}

TEST_F(RenderTargetTest, SavedPngRoundTripsSemiTransparentPixels) {
    const std::string half = dataDir() + "half.png";
    ASSERT_TRUE(testsupport::writePicture(half, 10, 10, {200, 100, 50, 128}));
    RefPtr<RenderTarget> canvas = RenderTarget::create(40, 30);  // kept past the frame
    Sprite* glass = Sprite::create(half);
    // Anchored at the corner, the glass covers x 0..10 and the red one x 20..30 or more, both from
    // the bottom edge up, with an empty gap between them.
    glass->setAnchorPoint({0, 0});
    Sprite* red = Sprite::create(red_);
    red->setAnchorPoint({0, 0});
    red->setPosition(20, 0);
    canvas->begin();
    glass->visit(renderer());
    red->visit(renderer());
    canvas->end();

    bool reported = false, saved = false;
    std::string savedPath;
    // The callback writes to these locals by reference, so they must still exist when a later
    // frame calls it.
    EXPECT_TRUE(canvas->saveToFile("shot.png", [&](bool ok, const std::string& path) {
        reported = true, saved = ok, savedPath = path;
    }));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "shot.png"));  // saved at the next frame
    frame();
    ASSERT_TRUE(reported);
    EXPECT_TRUE(saved);
    EXPECT_EQ(savedPath, dataDir() + "shot.png");
    // An exact list, so a temporary file left behind by the save would fail here too.
    EXPECT_EQ(dataFiles(), (std::vector<std::string>{"half.png", "red.png", "shot.png"}));

    // The file holds straight (un-premultiplied) colour with alpha, top row first.
    testsupport::Pixels file = testsupport::readPicture(savedPath);
    ASSERT_EQ(file.width, 40);
    ASSERT_EQ(file.height, 30);
    // Row 25 of 30 from the top is y 4, inside the glass. Going through premultiplied bytes loses
    // a little: 200 x 128 / 255 is stored as 100, and 100 x 255 / 128 comes back as 199.
    testsupport::expectNear(file.at(5, 25), {200, 100, 50, 128}, 2);
    EXPECT_EQ(file.at(25, 25), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(file.at(5, 5).a, 0);

    // Loaded back and copied into a fresh canvas, every pixel is within 1/255 of the original.
    RenderTarget* copy = RenderTarget::create(40, 30);
    Sprite* picture = Sprite::createWithTexture(Texture::createWithImageFile(savedPath));
    picture->setAnchorPoint({0, 0});
    // Source times one plus target times zero: the texture's stored values replace the canvas
    // pixels, with no blending to alter the comparison.
    picture->setBlendFunc({BlendFunc::ONE, BlendFunc::ZERO});
    copy->begin();
    picture->visit(renderer());
    copy->end();
    std::vector<uint8_t> original = canvas->readPixels(), roundTrip = copy->readPixels();
    ASSERT_EQ(original.size(), roundTrip.size());
    int worst = 0;
    for (size_t i = 0; i < original.size(); ++i)
        worst = std::max(worst, std::abs(original[i] - roundTrip[i]));
    EXPECT_LE(worst, 1);
}

TEST_F(RenderTargetTest, AFailedSaveLeavesNoFileAndReportsOnce) {
    RefPtr<RenderTarget> canvas = RenderTarget::create(16, 16);  // kept past the frames
    struct Case {
        const char* name;
        bool acceptedAtOnce;
    };
    // Two kinds of failure: the first name is refused in the call itself, which returns false,
    // while the second is accepted and fails only when the file is written. Both must reach the
    // callback.
    for (Case c : {Case{"../outside.png", false}, Case{"no/such/folder/shot.png", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture logs;
        int reports = 0;
        // Starts as true, so only a reported failure can turn it false.
        bool saved = true;
        EXPECT_EQ(
            canvas->saveToFile(c.name, [&](bool ok, const std::string&) { ++reports, saved = ok; }),
            c.acceptedAtOnce);
        frame();
        // A second frame gives a repeated report the chance to show up.
        frame();
        EXPECT_EQ(reports, 1);
        EXPECT_FALSE(saved);
        EXPECT_EQ(logs.lines().size(), 1u);
        EXPECT_EQ(dataFiles(), (std::vector<std::string>{"red.png"}));
    }
}

TEST_F(RenderTargetTest, ASaveIsWrittenOffTheFrameAndReportedOnTheMainThread) {
    RefPtr<RenderTarget> canvas = RenderTarget::create(64, 64);  // kept past the frames
    canvas->beginWithClear(0, 0, 1, 1);
    canvas->end();
    const std::thread::id main = std::this_thread::get_id();
    int reports = 0;
    canvas->saveToFile("favImage_0.png", [&](bool ok, const std::string&) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::this_thread::get_id(), main);
        ++reports;
    });
    // Called directly in place of frame(), after which the other tests already expect their
    // report. This way the moment between hand-over and result can be seen.
    director()->mainLoop(kFrame);  // reads the pixels and hands them to the worker
    EXPECT_EQ(reports, 0);
    // Waits for the worker and delivers the result from this thread, which the callback checks by
    // thread id.
    director()->finishBackgroundWork();
    EXPECT_EQ(reports, 1);

    // Favorites are private to the player's account, like the settings.
    struct stat info {};
    ASSERT_EQ(stat((dataDir() + "favImage_0.png").c_str(), &info), 0);
    // The mask drops the file type bits; 0600 means that the owner may read and write and nobody
    // else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RenderTargetTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndReportsFailure) {
    RefPtr<RenderTarget> canvas = RenderTarget::create(256, 256);  // kept past the frames
    canvas->beginWithClear(0, 1, 0, 1);
    canvas->end();
    bool saved = false;
    canvas->saveToFile("favImage_0.png", [&](bool ok, const std::string&) { saved = ok; });
    frame();
    // The first save must succeed, or there would be no old file to protect. It also leaves the
    // flag true, so the failing save has to change it.
    ASSERT_TRUE(saved);
    auto before = std::filesystem::file_size(dataDir() + "favImage_0.png");

    // A full disk: no file may grow past 100 bytes while the save runs.
    testsupport::LogCapture logs;
    // The block ends the size limit as soon as the save has failed, before the results are
    // checked.
    int reports = 0;
    {
        testsupport::FileSizeLimit fullDisk(100);
        canvas->saveToFile("favImage_0.png", [&](bool ok, const std::string&) {
            ++reports;
            saved = ok;
        });
        frame();
    }

    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(saved);
    EXPECT_EQ(logs.count("cannot save"), 1);
    EXPECT_EQ(std::filesystem::file_size(dataDir() + "favImage_0.png"), before);
    // No partly written file may stay beside the old one.
    EXPECT_EQ(dataFiles(), (std::vector<std::string>{"favImage_0.png", "red.png"}));
}
