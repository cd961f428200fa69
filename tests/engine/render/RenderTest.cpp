/*
 * Draws sprites and colour layers in a headless game and checks the resulting pixels together with
 * the frame's counters for draw calls, quads and skipped work. Tests add children to the fixture's
 * scene, run a frame, then read pixels or statistics; one draws into an off-screen canvas instead.
 * The numbers rest on two pictures written beforehand: an opaque red one of 40 x 20 and a half
 * transparent blue one of 10 x 10. Other tests cover the texture cache, the letterboxed viewport
 * and the anchor.
 */
#include <gtest/gtest.h>

#include "engine/app/View.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LogCapture.h"

using namespace engine;

class RenderTest : public testsupport::HeadlessGame {
  protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        director()->setDrawsEveryFrame(true);  // what a frame of the window costs
        red_ = dataDir() + "red.png";
        half_ = dataDir() + "half.png";
        // A failed assertion here ends the set-up and keeps the test body from running, so no test
        // draws with a picture that could not be written.
        ASSERT_TRUE(testsupport::writePicture(red_, 40, 20, {255, 0, 0, 255}));
        ASSERT_TRUE(testsupport::writePicture(half_, 10, 10, {0, 0, 255, 128}));
        scene_ = Scene::create();
        director()->runWithScene(scene_);
    }
    Scene* scene_ = nullptr;
    std::string red_, half_;
};

TEST_F(RenderTest, SpritesLandWhereTheirAnchorSaysAndBlendPremultiplied) {
    scene_->addChild(ColorLayer::create({255, 255, 255, 255}));
    Sprite* sprite = Sprite::create(red_);
    sprite->setPosition(100, 100);  // centred: covers x 80..120, y 90..110
    scene_->addChild(sprite);
    Sprite* glass = Sprite::create(half_);
    glass->setAnchorPoint({0, 0});
    glass->setPosition(300, 300);
    scene_->addChild(glass);
    frame();

    EXPECT_EQ(pixelAt(81, 91), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(119, 109), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(121, 100), (Color4B{255, 255, 255, 255}));
    // Blue at alpha 128 is stored premultiplied as 128, and white shows through with 1 - 128/255.
    // Red is therefore 0 + 127 and blue is 128 + 127 = 255.
    Color4B mixed = pixelAt(305, 305);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 255, 1);
}

TEST_F(RenderTest, SameTextureSpritesShareOneDrawCall) {
    scene_->addChild(ColorLayer::create({0, 0, 0, 255}));
    for (int i = 0; i < 100; ++i) {
        Sprite* sprite = Sprite::create(red_);
        sprite->setPosition(static_cast<float>(i * 5), 200);
        scene_->addChild(sprite);
    }
    frame();
    // One call for the layer and one for the hundred red sprites; the quads are 1 + 100.
    EXPECT_EQ(director()->getFrameStats().drawCalls, 2u);
    EXPECT_EQ(director()->getFrameStats().quads, 101u);

    // Children of equal z-order are drawn in the order they were added, so the last red sprite
    // cannot join the first hundred across the blue one: layer, reds, blue, red make four calls.
    Sprite* other = Sprite::create(half_);
    scene_->addChild(other, 0);
    Sprite* more = Sprite::create(red_);
    scene_->addChild(more, 0);
    frame();
    EXPECT_EQ(director()->getFrameStats().drawCalls, 4u);
}

// A picture that cannot be loaded still gives a usable sprite of size zero. Setting a texture
// later makes it take that picture's size, and a further change replaces the size again.
TEST_F(RenderTest, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
    testsupport::LogCapture logs;
    Sprite* sprite = Sprite::create("no/such/picture.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(logs.count("no/such/picture.png"), 1);
    sprite->setTexture(red_);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    sprite->setTexture(half_);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

TEST_F(RenderTest, TextureCacheDropsUnusedThenEverything) {
    TextureCache* cache = director()->getTextureCache();
    Sprite* kept = Sprite::create(red_);
    scene_->addChild(kept);
    cache->addImage(half_);
    EXPECT_EQ(cache->count(), 2u);
    frame();  // the new textures' pending autoreleases are drained
    // The red texture is still held by the sprite and stays; the other one is held by the cache
    // alone and goes.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    // This drops the cache's hold on the red texture, not the sprite's, so the sprite can go on
    // drawing it.
    cache->removeAllTextures();
    EXPECT_EQ(cache->count(), 0u);
    frame();
    EXPECT_EQ(pixelAt(kept->getPositionX(), kept->getPositionY()).r, 255);  // still drawn
}

// The design area has the shape 2:3. In 640 x 1280 the width limits it to 640 x 960, and the 320
// left over are split into bars of 160 above and below. In 1280 x 960 the height limits it,
// leaving 320 on either side.
TEST_F(RenderTest, LetterboxingKeepsTheDesignAreaWhole) {
    View* view = director()->getOpenGLView();
    view->setFrameSize(640, 1280);
    EXPECT_EQ(view->getViewport(), Rect(0, 160, 640, 960));
    // Window y runs downwards and world y upwards, so the lower edge of the viewport, at 1280 -
    // 160 = 1120, is world y 0.
    EXPECT_EQ(view->windowToWorld({0, 1280 - 160}), Vec2(0, 0));
    view->setFrameSize(1280, 960);
    EXPECT_EQ(view->getViewport(), Rect(320, 0, 640, 960));
    view->setFrameSize(640, 960);
}

TEST_F(RenderTest, ALogicalContentSizeMovesTheAnchorButKeepsThePicture) {
    Sprite* sprite = Sprite::create(red_);  // 40 x 20
    sprite->setContentSize({20, 20});       // anchor now 10 points from the left edge
    sprite->setPosition(100, 100);
    scene_->addChild(sprite);
    frame();
    // The left edge is at 100 - 10 = 90 and the picture is still 40 wide, so it covers x 90 to
    // 130. Had it been squeezed to the content size it would end at 110, and the sample at 129
    // would miss it.
    EXPECT_EQ(pixelAt(91, 95).r, 255);
    EXPECT_EQ(pixelAt(129, 95).r, 255);
    EXPECT_EQ(pixelAt(89, 95).r, 0);
    EXPECT_EQ(pixelAt(131, 95).r, 0);
}

TEST_F(RenderTest, OpaquePicturesSkipBlendingAndUntintedOnesTheColourYetLookTheSame) {
    // Over white: an untinted opaque picture, one at half opacity, one tinted
    // green (same picture: one batch, so tinted), and a picture with alpha.
    EXPECT_TRUE(director()->getTextureCache()->addImage(red_)->isOpaque());
    EXPECT_FALSE(director()->getTextureCache()->addImage(half_)->isOpaque());
    scene_->addChild(ColorLayer::create({255, 255, 255, 255}));
    Sprite* plain = Sprite::create(red_);
    plain->setPosition(100, 100);
    scene_->addChild(plain);
    frame();
    // The white layer and the red picture: both opaque, both untinted.
    EXPECT_EQ(director()->getFrameStats().unblendedDrawCalls, 2u);
    EXPECT_EQ(director()->getFrameStats().untintedDrawCalls, 2u);
    EXPECT_EQ(pixelAt(100, 100), (Color4B{255, 0, 0, 255}));

    // This sprite and the tinted one share the plain one's texture and so its batch. One
    // translucent member makes the whole batch blend, and one tint makes it use the colour, but
    // the plain sprite's pixel must not change.
    Sprite* faded = Sprite::create(red_);
    faded->setPosition(200, 100);
    faded->setOpacity(128);
    scene_->addChild(faded);
    Sprite* tinted = Sprite::create(red_);
    tinted->setPosition(300, 100);
    tinted->setColor({0, 255, 0});
    scene_->addChild(tinted);
    Sprite* glass = Sprite::create(half_);
    glass->setPosition(400, 100);
    scene_->addChild(glass);
    frame();
    // The three red pictures are one batch, tinted and translucent.
    EXPECT_EQ(director()->getFrameStats().unblendedDrawCalls, 1u);  // the white layer
    EXPECT_EQ(director()->getFrameStats().untintedDrawCalls, 2u);   // the layer and the glass
    EXPECT_EQ(pixelAt(100, 100), (Color4B{255, 0, 0, 255}));
    // Red is 128 from the sprite plus 127 from the white behind it, 255 in total; green has just
    // the 127 of the white.
    Color4B half = pixelAt(200, 100);
    EXPECT_EQ(half.r, 255);
    EXPECT_NEAR(half.g, 127, 1);
    EXPECT_EQ(pixelAt(300, 100), (Color4B{0, 0, 0, 255}));  // red picture times green
    Color4B mixed = pixelAt(400, 100);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_EQ(mixed.b, 255);
}

// The two left-out pictures use the blue texture and stand between the reds in drawing order. If
// they were queued they would split the reds, and the frame would need four draw calls instead of
// two.
TEST_F(RenderTest, PicturesOffTheSurfaceOrOfNoSizeAreLeftOutAndTheOnesAroundThemShareADrawCall) {
    Sprite* left = Sprite::create(red_);
    left->setPosition(100, 100);
    scene_->addChild(left);
    Sprite* away = Sprite::create(half_);  // wholly beyond the left edge
    away->setPosition(-500, 100);
    scene_->addChild(away);
    Sprite* flat = Sprite::create(half_);  // scaled to no height
    flat->setPosition(150, 100);
    flat->setScaleY(0);
    scene_->addChild(flat);
    Sprite* right = Sprite::create(red_);
    right->setPosition(200, 100);
    scene_->addChild(right);
    Sprite* edge = Sprite::create(half_);  // half of it on the window
    // Centred on x 640, it covers 635 to 645. A quad that is partly on the surface must be kept,
    // which the pixel at 638 confirms.
    edge->setPosition(640, 300);
    scene_->addChild(edge);
    frame();
    EXPECT_EQ(director()->getFrameStats().quadsOffSurface, 2u);
    EXPECT_EQ(director()->getFrameStats().drawCalls, 2u);  // both reds, then the edge
    EXPECT_EQ(pixelAt(100, 100), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(200, 100), (Color4B{255, 0, 0, 255}));
    EXPECT_NEAR(pixelAt(638, 300).b, 128, 2);
}

TEST_F(RenderTest, WhatASurfaceShowsIsKeptWhereverTheWindowEnds) {
    // A canvas larger than the window: its far corner lies beyond the window's projection.
    RefPtr<RenderTarget> canvas = RenderTarget::create(1200, 1200);
    Sprite* far = Sprite::create(red_);
    far->setPosition(1100, 1100);
    // The sprite is not in the scene; it is visited by hand between begin and end so that its quad
    // goes to the canvas. Whether it is visible must be judged by the canvas's 1200 x 1200, not by
    // the window.
    canvas->beginWithClear(0, 0, 0, 0);
    far->visit(director()->getRenderer());
    canvas->end();
    director()->getRenderer()->flush();
    EXPECT_EQ(canvas->readPixel(1100, 1100), (Color4B{255, 0, 0, 255}));

    // A vertex shader of its own may move a quad onto the window: it is drawn.
    std::string shifted = ShaderProgram::standardVertexSource();
    // Replaces the 14 characters of the assignment with one that first adds 1.0 to x. Clip space
    // is 2 wide for 640 points, so 1.0 is a shift of 320. If the text were not found, replace
    // would throw.
    shifted.replace(shifted.find("gl_Position = "), 14,
                    "gl_Position = vec4(1.0, 0.0, 0.0, 0.0) + ");
    ShaderProgram* program =
        ShaderProgram::create(shifted, ShaderProgram::standardFragmentSource(), "test.shifted");
    ASSERT_NE(program, nullptr);
    Sprite* moved = Sprite::create(red_);
    moved->setPosition(-100, 100);  // the shader moves it 320 points right, to x 220
    moved->setProgram(program);
    scene_->addChild(moved);
    frame();
    // By its own corners the sprite covers x -120 to -80 and looks off the surface. With its own
    // vertex shader that says nothing about where it lands, so it must not be left out.
    EXPECT_EQ(director()->getFrameStats().quadsOffSurface, 0u);
    EXPECT_EQ(pixelAt(220, 100), (Color4B{255, 0, 0, 255}));
}
